/*
 * Checks the menu of recent files, which a manager keeps in a settings file and shows through menu
 * items. The fixture gives each test a fresh folder, items that record their caption and
 * visibility, and direct reading and writing of the file. Tests prepare the file, open names with
 * Nuevo, and compare the list, the captions and the raw text. Names run from oldest to newest, and
 * the file is the only state that two managers share.
 */
#include "Principal/UIniRegMenu.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// A menu item that remembers what it shows.
class TItemGrabador : public IElementoMenu {
public:
    void SetCaption(const QString& Texto) override { Texto_ = Texto; }
    void SetVisible(bool Visible) override { Visible_ = Visible; }
    QString Texto_;
    bool Visible_ = true;
};

/// A settings file in a fresh folder and a manager over Items menu items.
class UIniRegMenu : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FCarpeta.isValid()); }

    QString Archivo() const { return QDir(FCarpeta.path()).filePath("NEBRA/Tarvesino 4.0.ini"); }
    // The items pass to the manager inside the list while FItems keeps plain pointers to them, so
    // Menu() may be used only while that manager lives. Each call clears FItems: after two calls
    // Menu() shows the second manager's items.
    std::unique_ptr<TManejadorMenu> Crear(int Items)
    {
        TListaMenus lista;
        FItems.clear();
        for (int i = 0; i < Items; ++i) {
            auto item = std::make_unique<TItemGrabador>();
            FItems.push_back(item.get());
            lista.Add(std::move(item));
        }
        return std::make_unique<TManejadorMenu>(std::move(lista), Archivo());
    }
    /// What the items show: the caption of each visible one, "-" for a hidden one.
    QStringList Menu() const
    {
        QStringList r;
        for (const TItemGrabador* i : FItems)
            r << (i->Visible_ ? i->Texto_ : QStringLiteral("-"));
        return r;
    }
    QByteArray Ini() const
    {
        QFile f(Archivo());
        // A file that cannot be opened reads as empty, just like one with no content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void EscribirIni(const QByteArray& Texto) const
    {
        // The fresh folder has no subfolder yet, and opening a file for writing does not create
        // one.
        QDir().mkpath(QFileInfo(Archivo()).path());
        QFile f(Archivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Texto);
        f.flush(); // the time is set after the last write
        // QSettings keeps what it read of a file until the file's time or size changes: a
        // rewrite of the same size within the same second would go unseen.
        static qint64 escrituras = 0;
        // The counter is static, so the times never repeat within a run: the first write gets
        // 1000001, the next 1000002, even in different tests.
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000 + ++escrituras),
                                  QFileDevice::FileModificationTime));
    }

    QTemporaryDir FCarpeta;
    std::vector<TItemGrabador*> FItems;
};

// Turns each letter into a path, in order and keeping its case: "Ab" gives /proyectos/A.trm and
// /proyectos/b.trm.
QStringList Rutas(const QString& Letras)
{
    QStringList r;
    for (const QChar c : Letras)
        r << QStringLiteral("/proyectos/%1.trm").arg(c);
    return r;
}

}  // namespace

TEST_F(UIniRegMenu, LosPrimerosArchivos)
{
    auto m = Crear(5);
    EXPECT_EQ(Menu(), (QStringList{"-", "-", "-", "-", "-"})) << "an empty list hides the items";
    m->Nuevo("/home/ana/modelos/A.trm");
    m->Nuevo("/home/ana/B.trm");
    EXPECT_EQ(Menu(), (QStringList{"&1 A.trm", "&2 B.trm", "-", "-", "-"}));
    EXPECT_EQ(Ini(), "[Menus]\nMenu_0=/home/ana/modelos/A.trm\nMenu_1=/home/ana/B.trm\n");
    // GetValor counts from 0 while captions count from 1, so index 1 is the item shown as "&2".
    // Indexes outside the list give an empty string.
    EXPECT_EQ(m->GetValor(1), QStringLiteral("/home/ana/B.trm"));
    EXPECT_EQ(m->GetValor(7), QString());
    EXPECT_EQ(m->GetValor(-1), QString());
    EXPECT_TRUE(TManejadorMenu::ArchivoMenusUsuario().endsWith("/NEBRA/Tarvesino 4.0.ini"));
}

TEST_F(UIniRegMenu, ElMasViejoSale)
{
    struct Caso {
        const char* Nombre;
        int Items;
        QString Antes;
        QString Nuevo;
        QString Despues;
    };
    // Letters stand for paths, oldest first. Reopening B in ABCDE moves it to the end, ACDEB, and
    // drops nothing. With 3 items and the 7 names ABCDEFG, adding H drops only A: a list longer
    // than the menu keeps its length instead of being cut to 3.
    const Caso casos[] = {
        {"cinco items, sexto archivo", 5, "ABCDE", "F", "BCDEF"},
        {"diez items, undécimo archivo", 10, "ABCDEFGHIJ", "K", "BCDEFGHIJK"},
        {"uno vuelto a abrir pasa a ser el más nuevo", 5, "ABCDE", "B", "ACDEB"},
        {"el más nuevo vuelto a abrir", 5, "ABC", "C", "ABC"},
        {"otra letra de caja es otro archivo", 5, "AB", "a", "ABa"},
        {"más nombres que items, dejados por otra copia", 3, "ABCDEFG", "H", "BCDEFGH"},
        {"más nombres que items, uno vuelto a abrir", 3, "ABCDEFG", "A", "BCDEFGA"},
        {"sin items", 0, "", "A", "A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        QByteArray ini = "[Menus]\n";
        for (int i = 0; i < c.Antes.size(); ++i)
            ini += QStringLiteral("Menu_%1=%2\n").arg(i).arg(Rutas(c.Antes)[i]).toUtf8();
        EscribirIni(ini);
        auto m = Crear(c.Items);
        // Confirms that the prepared file was read as intended before Nuevo changes it.
        ASSERT_EQ(m->Leer(), Rutas(c.Antes));
        m->Nuevo(Rutas(c.Nuevo).constFirst());
        EXPECT_EQ(m->Leer(), Rutas(c.Despues));
    }
}

TEST_F(UIniRegMenu, LasRanurasVaciasSeSaltan)
{
    // Slots 0 and 9 hold no name and the numbers between are missing, so the two real names, in
    // slots 3 and 7, must move up to places 1 and 2 in the menu.
    EscribirIni("[Menus]\nMenu_0=@\nMenu_3=/x/X.trm\nMenu_7=/y/Y.trm\nMenu_9=@\nOtro=1\n");
    auto m = Crear(5);
    EXPECT_EQ(m->Leer(), (QStringList{"/x/X.trm", "/y/Y.trm"}));
    EXPECT_EQ(Menu(), (QStringList{"&1 X.trm", "&2 Y.trm", "-", "-", "-"}));
    m->Nuevo("/z/Z.trm");
    EXPECT_EQ(Ini(), "[Menus]\nMenu_0=/x/X.trm\nMenu_1=/y/Y.trm\nMenu_2=/z/Z.trm\nOtro=1\n")
        << "written again from slot 0; other values stay";
}

TEST_F(UIniRegMenu, VariasCopiasCompartenLaLista)
{
    auto una = Crear(5);
    auto otra = Crear(5);
    una->Nuevo("/a/A.trm");
    EXPECT_EQ(otra->GetValor(0), QStringLiteral("/a/A.trm")) << "read anew at every use";
    // This manager must add to the list as the other one left it; writing from a copy read earlier
    // would lose A.
    otra->Nuevo("/b/B.trm");
    EXPECT_EQ(una->Leer(), (QStringList{"/a/A.trm", "/b/B.trm"}));
}

TEST_F(UIniRegMenu, LoQueMuestranLosItems)
{
    auto m = Crear(5);
    m->Nuevo(QString::fromUtf8("/home/ana/I+D & Cía/Año 1.trm"));
    EXPECT_EQ(Menu().constFirst(), QString::fromUtf8("&1 Año 1.trm"));
    m->Nuevo("/home/ana/R&D.trm");
    EXPECT_EQ(Menu()[1], QStringLiteral("&2 R&&D.trm")) << "a name's & is shown, not a key";
    EXPECT_EQ(m->GetValor(0), QString::fromUtf8("/home/ana/I+D & Cía/Año 1.trm"))
        << "the name comes back as written";

    m->SetSoloNombre(false);
    m->SetRelativoA("/home/ana");
    // The two settings are checked after a Nuevo, which refreshes every caption: item 0, added
    // while only names were shown, now has its path relative to /home/ana too.
    m->Nuevo("/home/ana/modelos/C.trm");
    EXPECT_EQ(Menu()[2], QStringLiteral("&3 modelos/C.trm"));
    EXPECT_EQ(Menu()[0], QString::fromUtf8("&1 I+D && Cía/Año 1.trm"));
}

TEST_F(UIniRegMenu, UnArchivoIlegibleEsUnaListaVacia)
{
    QDir().mkpath(Archivo());  // a folder in the file's place
    auto m = Crear(5);
    EXPECT_TRUE(m->Leer().isEmpty());
    EXPECT_EQ(Menu(), (QStringList{"-", "-", "-", "-", "-"}));
}

TEST_F(UIniRegMenu, AccionesDeUnMenu)
{
    // Declared before the manager, so they are destroyed after it.
    QAction f1(QStringLiteral("F1")), f2(QStringLiteral("F2"));
    TListaMenus lista;
    lista.Add(&f1);
    {
        auto* borrada = new QAction;
        lista.Add(borrada);
        delete borrada;  // an item freed by its menu is skipped
    }
    lista.Add(&f2);
    TManejadorMenu m(std::move(lista), Archivo());
    EXPECT_FALSE(f1.isVisible());
    m.Nuevo("/a/A.trm");
    m.Nuevo("/a/B.trm");
    m.Nuevo("/a/C.trm");
    EXPECT_TRUE(f1.isVisible());
    EXPECT_EQ(f1.text(), QStringLiteral("&1 A.trm"));
    // The deleted action keeps its place in the list: B, the second name, has no item to show it,
    // and f2 still stands for the third.
    EXPECT_EQ(f2.text(), QStringLiteral("&3 C.trm"));
}
