/*
 * Puts a block of bytes on the system clipboard under a named format, with a readable text beside
 * it, and gets the bytes back. Writing, reading and the presence test derive the MIME type from
 * the name through one helper, so a block written under a name is looked for under the same one.
 */
#include "Comunes/UPortapapelesQt.h"

#include "Comunes/UTextoQt.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

// The format's own name ("CF_TRV35"), as the clipboard formats have always been registered.
static QString TipoMime(const std::string& Formato)
{
    return QString::fromStdString(Formato);
}

bool TPortapapelesQt::Escribir(const std::string& Formato, const std::vector<uint8_t>& Datos,
                               const std::string& Texto)
{
    QClipboard* portapapeles = QApplication::clipboard();
    if (!portapapeles)
        return false;
    auto* mime = new QMimeData;
    // This QByteArray constructor copies the bytes, so Datos need not outlive the call.
    mime->setData(TipoMime(Formato), QByteArray(reinterpret_cast<const char*>(Datos.data()),
                                                static_cast<qsizetype>(Datos.size())));
    mime->setText(DeWin1252(Texto));
    portapapeles->setMimeData(mime);  // the clipboard takes the object
    return true;
}

std::optional<std::vector<uint8_t>> TPortapapelesQt::Leer(const std::string& Formato)
{
    QClipboard* portapapeles = QApplication::clipboard();
    const QMimeData* mime = portapapeles ? portapapeles->mimeData() : nullptr;
    // An absent format gives nullopt; a format that is present but holds no bytes gives an empty
    // vector.
    if (!mime || !mime->hasFormat(TipoMime(Formato)))
        return std::nullopt;
    const QByteArray datos = mime->data(TipoMime(Formato));
    return std::vector<uint8_t>(datos.begin(), datos.end());
}

bool TPortapapelesQt::HayDatos(const std::string& Formato)
{
    QClipboard* portapapeles = QApplication::clipboard();
    const QMimeData* mime = portapapeles ? portapapeles->mimeData() : nullptr;
    return mime && mime->hasFormat(TipoMime(Formato));
}
