#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;

/// A menu item that shows one recent file.
class IElementoMenu {
public:
    virtual ~IElementoMenu() = default;
    virtual void SetCaption(const QString& Texto) = 0;
    virtual void SetVisible(bool Visible) = 0;
};

/// A menu's action as a recent-file item; the menu keeps the action, and an action already
/// freed is left alone.
class TElementoMenuAccion : public IElementoMenu {
public:
    explicit TElementoMenuAccion(QAction* Accion);
    void SetCaption(const QString& Texto) override;
    void SetVisible(bool Visible) override;

private:
    QPointer<QAction> FAccion;
};

/// The menu items the recent files are shown on, in order.
class TListaMenus {
public:
    void Add(std::unique_ptr<IElementoMenu> Item);
    void Add(QAction* Accion);
    /// The item Index (from 0); nullptr outside the list.
    IElementoMenu* Get(int Index) const;
    void Put(int Index, std::unique_ptr<IElementoMenu> Item);
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<std::unique_ptr<IElementoMenu>> FItems;
};

/// The recent project files: read from and written to the user's settings on every use, so
/// that running copies of the program share one list, and shown on the menu items, oldest
/// first. The file is an INI file with the section "Menus" and the values "Menu_0" to "Menu_9"
/// holding full file names, "@" (or a missing value) for an empty slot.
class TManejadorMenu {
public:
    /// "NEBRA/Tarvesino 4.0.ini" in the user's configuration folder: the company and program
    /// key under which the list has always been kept.
    static QString ArchivoMenusUsuario();

    /// Takes the menu items and shows the list on them. Archivo is the settings file.
    explicit TManejadorMenu(TListaMenus AMenus, QString Archivo = ArchivoMenusUsuario());

    /// The names of the slots 0 to 9 that are not "@", in slot order; an unreadable file gives
    /// none.
    QStringList Leer() const;
    /// Entry Indice of Leer, or an empty text when there is none.
    QString GetValor(int Indice) const;
    /// Records a file as the newest entry: a name already there (exactly, letter case included)
    /// moves to the newest place; a new name is appended, and once the list holds as many
    /// names as there are menu items (ten at most) the oldest is dropped. Then the menu is
    /// shown again.
    void Nuevo(const QString& Cadena);
    /// Takes Cadena out of the list (every time it is there).
    void Quitar(const QString& Cadena);

    /// Items show the file name without folder (true, the default) or the path relative to
    /// RelativoA ("/" by default).
    bool SoloNombre() const { return FSoloNombre; }
    void SetSoloNombre(bool Valor) { FSoloNombre = Valor; }
    QString RelativoA() const { return FRelativoA; }
    void SetRelativoA(const QString& Valor) { FRelativoA = Valor; }

    static constexpr int kRanuras = 10;

private:
    void Escribir(const QStringList& Entradas);
    void ActualizarMenu();

    QString FArchivo;
    TListaMenus Lista;
    bool FSoloNombre = true;
    QString FRelativoA;
};
