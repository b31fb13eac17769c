/*
 * Keeps a list of recent entries in an INI file and shows it in a fixed set of menu items. The
 * file is the only store: Leer reads it afresh for each operation, Nuevo and Quitar change that
 * copy, and Escribir saves it and then has ActualizarMenu redraw the items. Entries run from
 * oldest to newest, and an item's position equals the entry's index for GetValor.
 */
#include "Principal/UIniRegMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

static const QString kSeccion = QStringLiteral("Menus");
// Stands for an empty slot when a key is missing, so an entry with exactly this text is skipped
// too.
static const QString kVacio = QStringLiteral("@");

static QString NombreRanura(int Ranura)
{
    return QStringLiteral("Menu_%1").arg(Ranura);
}

TElementoMenuAccion::TElementoMenuAccion(QAction* Accion) : FAccion(Accion) {}

void TElementoMenuAccion::SetCaption(const QString& Texto)
{
    if (FAccion)
        FAccion->setText(Texto);
}

void TElementoMenuAccion::SetVisible(bool Visible)
{
    if (FAccion)
        FAccion->setVisible(Visible);
}

void TListaMenus::Add(std::unique_ptr<IElementoMenu> Item)
{
    FItems.push_back(std::move(Item));
}

void TListaMenus::Add(QAction* Accion)
{
    Add(std::make_unique<TElementoMenuAccion>(Accion));
}

IElementoMenu* TListaMenus::Get(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

void TListaMenus::Put(int Index, std::unique_ptr<IElementoMenu> Item)
{
    if (Index >= 0 && Index < Count())
        FItems[static_cast<size_t>(Index)] = std::move(Item);
}

QString TManejadorMenu::ArchivoMenusUsuario()
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(carpeta).filePath(QStringLiteral("NEBRA/Tarvesino 4.0.ini"));
}

TManejadorMenu::TManejadorMenu(TListaMenus AMenus, QString Archivo)
    : FArchivo(std::move(Archivo)), Lista(std::move(AMenus)), FRelativoA(QDir::rootPath())
{
    ActualizarMenu();
}

QStringList TManejadorMenu::Leer() const
{
    QSettings registro(FArchivo, QSettings::IniFormat);
    registro.beginGroup(kSeccion);
    QStringList entradas;
    // Empty slots are passed over, so indexes have no gaps: with only slots 0 and 2 filled, the
    // entries are 0 and 1.
    for (int ranura = 0; ranura < kRanuras; ++ranura) {
        const QString valor = registro.value(NombreRanura(ranura), kVacio).toString();
        if (valor != kVacio)
            entradas << valor;
    }
    return entradas;
}

QString TManejadorMenu::GetValor(int Indice) const
{
    const QStringList entradas = Leer();
    return Indice >= 0 && Indice < entradas.size() ? entradas[Indice] : QString();
}

void TManejadorMenu::Nuevo(const QString& Cadena)
{
    QStringList entradas = Leer();
    const int limite = std::min(Lista.Count(), static_cast<int>(kRanuras));
    // A file opened again becomes the newest, so that the next new file does not push it out.
    const bool estaba = entradas.removeOne(Cadena);
    // With a limit of 4 and A B C D stored, adding B gives A C D B and adding E gives B C D E. The
    // empty check protects removeFirst when the limit is 0.
    if (!estaba && !entradas.isEmpty() && entradas.size() >= limite)
        entradas.removeFirst();  // the oldest
    entradas << Cadena;
    Escribir(entradas);
}

void TManejadorMenu::Quitar(const QString& Cadena)
{
    QStringList entradas = Leer();
    if (entradas.removeAll(Cadena) > 0)
        Escribir(entradas);
}

void TManejadorMenu::Escribir(const QStringList& Entradas)
{
    {
        QSettings registro(FArchivo, QSettings::IniFormat);
        registro.beginGroup(kSeccion);
        // Clears every slot first; otherwise a list that shrank from 3 entries to 2 would leave
        // the old Menu_2 behind.
        for (int ranura = 0; ranura < kRanuras; ++ranura)
            registro.remove(NombreRanura(ranura));
        for (int i = 0; i < Entradas.size() && i < kRanuras; ++i)
            registro.setValue(NombreRanura(i), Entradas[i]);
        registro.endGroup();
        // Saved before the block ends, because ActualizarMenu opens the file again through another
        // QSettings.
        registro.sync();
    }
    ActualizarMenu();
}

void TManejadorMenu::ActualizarMenu()
{
    // Hides everything first, so items beyond the current number of entries do not keep an old
    // caption on show.
    for (int i = 0; i < Lista.Count(); ++i)
        if (IElementoMenu* item = Lista.Get(i))
            item->SetVisible(false);
    const QStringList entradas = Leer();
    for (int i = 0; i < entradas.size() && i < Lista.Count(); ++i) {
        IElementoMenu* item = Lista.Get(i);
        if (!item)
            continue;
        const QString nombre = FSoloNombre ? QFileInfo(entradas[i]).fileName()
                                           : QDir(FRelativoA).relativeFilePath(entradas[i]);
        QString escrito = nombre;
        escrito.replace(QLatin1Char('&'), QStringLiteral("&&"));  // a "&" of the name is no key
        // The name is joined after arg has run, so a "%1" within it stays as it is. The first
        // entry "a&b.trm" becomes "&1 a&&b.trm", with 1 as its key.
        item->SetCaption(QStringLiteral("&%1 ").arg(i + 1) + escrito);
        item->SetVisible(true);
    }
}
