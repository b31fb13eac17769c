/*
 * Edits a copy of a project's administration record in a modal form and gives it back when the
 * user accepts. SetDatos fills the fields from the record, BBAceptarClick converts them back into
 * FDatos, and the protection dialog writes its part of FDatos as soon as it is accepted.
 * MostrarDialogoAdministracion copies FDatos out after acceptance, so cancelling drops all of it.
 * The description is limited while it is edited: one document signal notes the changed range, the
 * next one trims it, and FSinLimitar keeps loading and trimming from starting another trim.
 */
#include "Comunes/UFormAdministracion.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UFormEstadisticas.h"
#include "Comunes/UFormProteger.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UReglasAdministracion.h"
#include "Comunes/UTextoQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr int kContextoAyuda = 1084;

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto, const QRect& Lugar)
{
    auto* etiqueta = new QLabel(Texto, Padre);
    etiqueta->setObjectName(QString::fromLatin1(Nombre));
    etiqueta->setGeometry(Lugar);
    return etiqueta;
}

QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto, const QRect& Lugar)
{
    auto* boton = new QPushButton(Texto, Padre);
    boton->setObjectName(QString::fromLatin1(Nombre));
    boton->setGeometry(Lugar);
    return boton;
}

/// The bytes the character at I of a memo's text takes once stored: a line end is CR LF, a
/// surrogate pair one "?" (counted on its second half).
int BytesGuardados(const QString& T, qsizetype I)
{
    if (T[I] == u'\n')
        return 2;
    // The first half of a pair counts 0 and the second half falls through to 1; a half without its
    // partner counts 1 as well.
    if (T[I].isHighSurrogate() && I + 1 < T.size() && T[I + 1].isLowSurrogate())
        return 0;
    return 1;
}

// Sums the size the whole text will have when stored: "a", a line end and a surrogate pair give 1
// + 2 + 0 + 1 = 4.
int64_t BytesGuardados(const QString& T)
{
    int64_t r = 0;
    for (qsizetype i = 0; i < T.size(); ++i)
        r += BytesGuardados(T, i);
    return r;
}

/// Where a cut that ends at Fin, and goes no lower than Desde, starts so that Exceso bytes go;
/// it never splits a surrogate pair. Exceso keeps what is still over.
qsizetype InicioDelCorte(const QString& T, qsizetype Desde, qsizetype Fin, int64_t& Exceso)
{
    // Walks back from Fin, taking off the bytes of the characters it passes. Exceso can end below
    // 0: with 1 byte over and a line end last, the whole line end goes and Exceso becomes -1.
    // Callers pass a positive Exceso, so whenever Fin is above Desde the walk takes at least one
    // step and T[i] below is within the text.
    qsizetype i = Fin;
    while (Exceso > 0 && i > Desde) {
        --i;
        Exceso -= BytesGuardados(T, i);
    }
    // Stopping on the second half would leave the first one alone in the text. That first half
    // counted 0 bytes, so Exceso needs no change.
    if (i > Desde && T[i].isLowSurrogate() && T[i - 1].isHighSurrogate())
        --i;
    return i;
}

void Quitar(QTextDocument& Documento, qsizetype Inicio, qsizetype Fin)
{
    // Leaves before joining the edit block when there is nothing to remove, as after a plain
    // deletion.
    if (Inicio >= Fin)
        return;
    QTextCursor cursor(&Documento);
    cursor.joinPreviousEditBlock(); // undone together with the change it trims
    cursor.setPosition(static_cast<int>(Inicio));
    cursor.setPosition(static_cast<int>(Fin), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

} // namespace

TFormAdministracion::TFormAdministracion(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormAdministracion"));
    setWindowTitle(QStringLiteral("Administración de proyecto"));
    setFixedSize(496, 220);

    STTitulo =
        Etiqueta(this, "STTitulo", QStringLiteral("Título del pro&yecto"), QRect(8, 8, 380, 16));
    ETitulo = new QLineEdit(this);
    ETitulo->setObjectName(QStringLiteral("ETitulo"));
    ETitulo->setGeometry(8, 24, 384, 21);
    ETitulo->setMaxLength(kLargoTitulo);
    STTitulo->setBuddy(ETitulo);

    STDescripcion =
        Etiqueta(this, "STDescripcion", QStringLiteral("&Descripción"), QRect(8, 52, 380, 16));
    MDescripcion = new QPlainTextEdit(this);
    MDescripcion->setObjectName(QStringLiteral("MDescripcion"));
    MDescripcion->setGeometry(8, 68, 384, 94);
    MDescripcion->setTabChangesFocus(true);
    STDescripcion->setBuddy(MDescripcion);
    connect(MDescripcion->document(), &QTextDocument::contentsChange, this,
            [this](int Posicion, int, int Agregados) {
                // The document emits this signal before textChanged, so LimitarDescripcion finds
                // the range of the change it is handling. Pasting 5 characters at position 10
                // notes 10 and 15.
                FInicioCambio = Posicion;
                FFinCambio = Posicion + Agregados;
            });
    connect(MDescripcion, &QPlainTextEdit::textChanged, this,
            &TFormAdministracion::LimitarDescripcion);

    STAutor = Etiqueta(this, "STAutor", QStringLiteral("&Autor"), QRect(8, 168, 380, 16));
    EAutor = new QLineEdit(this);
    EAutor->setObjectName(QStringLiteral("EAutor"));
    EAutor->setGeometry(8, 184, 384, 21);
    EAutor->setMaxLength(kLargoAutor);
    STAutor->setBuddy(EAutor);

    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"), QRect(404, 8, 84, 26));
    connect(BBAceptar, &QPushButton::clicked, this, &TFormAdministracion::BBAceptarClick);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"), QRect(404, 40, 84, 26));
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    BBEstadisticas =
        Boton(this, "BBEstadisticas", QStringLiteral("&Estadísticas"), QRect(404, 88, 84, 26));
    connect(BBEstadisticas, &QPushButton::clicked, this, &TFormAdministracion::BBEstadisticasClick);
    BBPassword = Boton(this, "BBPassword", QStringLiteral("Con&traseña"), QRect(404, 120, 84, 26));
    connect(BBPassword, &QPushButton::clicked, this, &TFormAdministracion::BBPasswordClick);
    BBAyuda = Boton(this, "BBAyuda", QStringLiteral("Ay&uda"), QRect(404, 182, 84, 26));
    // This call also connects the button, which is why BBAyuda has no connection of its own here.
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);

    ETitulo->setFocus();
    AjustarAlTexto();
}

void TFormAdministracion::SetDatos(const TAdministracion& Valor)
{
    FDatos = Valor;
    // A longer text stored by other means is shown whole, never cut on the way back.
    const QString titulo = DeWin1252(Valor.Titulo);
    // The limit has to be raised before setText, which cuts to the limit in force. A stored title
    // of 130 characters sets it to 130; one of 20 leaves it at 100, also after a longer one was
    // shown.
    ETitulo->setMaxLength(std::max<int>(kLargoTitulo, static_cast<int>(titulo.size())));
    ETitulo->setText(titulo);
    const QString autor = DeWin1252(Valor.Autor);
    EAutor->setMaxLength(std::max<int>(kLargoAutor, static_cast<int>(autor.size())));
    EAutor->setText(autor);
    // Setting the text emits textChanged; without the flag an overlong stored description would be
    // cut just by opening the form.
    FSinLimitar = true;
    MDescripcion->setPlainText(DeWin1252(FinesDeLineaLF(Valor.Descripcion)));
    MDescripcion->document()->setModified(false);
    FSinLimitar = false;
}

QString TFormAdministracion::TextoDescripcion() const
{
    // The raw text keeps non-breaking spaces, which the plain text turns into spaces.
    QString texto = MDescripcion->document()->toRawText();
    // Separators are replaced one for one, so an index in this text is also a position in the
    // document. LimitarDescripcion relies on that when it hands indexes to Quitar.
    texto.replace(QChar::ParagraphSeparator, u'\n');
    texto.replace(QChar::LineSeparator, u'\n');
    return texto;
}

void TFormAdministracion::LimitarDescripcion()
{
    if (FSinLimitar)
        return;
    QString texto = TextoDescripcion();
    int64_t exceso = BytesGuardados(texto) - TDatosEnMemoria::kLargoMaximoCadena;
    if (exceso <= 0)
        return;
    // Removing text emits textChanged again and would re-enter this method in the middle of a cut.
    FSinLimitar = true;
    // As an edit with a limit, refuse the end of what was typed or pasted; a stored text that
    // grew with its line ends loses its own end.
    const qsizetype fin = std::clamp<qsizetype>(FFinCambio, 0, texto.size());
    // The noted range can reach past the text, because the document may count its closing
    // paragraph separator as added; both ends are brought back inside, with the start no later
    // than the end.
    const qsizetype desde = std::clamp<qsizetype>(FInicioCambio, 0, fin);
    QTextDocument& documento = *MDescripcion->document();
    // Typing 5 one-byte characters that leave the text 3 bytes over removes the last 3 of them.
    // What the added range cannot cover remains in exceso for the next step.
    Quitar(documento, InicioDelCorte(texto, desde, fin, exceso), fin);
    if (exceso > 0) {
        // The first cut may have shortened the document, so the text is read again before
        // positions are taken from its end.
        texto = TextoDescripcion();
        Quitar(documento, InicioDelCorte(texto, 0, texto.size(), exceso), texto.size());
    }
    FSinLimitar = false;
}

void TFormAdministracion::BBAceptarClick()
{
    // The fields are stored before accept, since the caller reads Datos once exec returns.
    FDatos.Titulo = AWin1252(ETitulo->text());
    FDatos.Autor = AWin1252(EAutor->text());
    // An untouched description keeps its stored bytes, line ends and all.
    if (MDescripcion->document()->isModified())
        FDatos.Descripcion = FinesDeLineaCRLF(AWin1252(TextoDescripcion()));
    accept();
}

void TFormAdministracion::BBEstadisticasClick()
{
    // Without a project the lists are left unset and the dialog still opens.
    TFormEstadisticas estadisticas(this);
    if (FDatosProyecto) {
        estadisticas.SetListaElementos(FDatosProyecto->ListaElementos());
        estadisticas.SetListaSectores(FDatosProyecto->ListaSector());
        estadisticas.SetListaLineas(FDatosProyecto->ListaLinea());
    }
    estadisticas.exec();
}

void TFormAdministracion::BBPasswordClick()
{
    TFormProteger proteger(this);
    // The pending value is shown, so opening the dialog a second time starts from what was
    // confirmed the first time, even though the project does not have it yet.
    proteger.MostrarProteccion(FDatos.Proteccion);
    if (proteger.exec() == QDialog::Accepted)
        FDatos.Proteccion = proteger.Proteccion();
}

bool MostrarDialogoAdministracion(TDatosProyecto& Proyecto, TAdministracion& Datos)
{
    TFormAdministracion formulario(QApplication::activeWindow());
    formulario.SetDatos(Datos);
    formulario.SetDatosProyecto(&Proyecto);
    if (formulario.exec() != QDialog::Accepted)
        return false;
    // Datos is written at this point alone; on a cancel the caller's record stays as it was.
    Datos = formulario.Datos();
    return true;
}
