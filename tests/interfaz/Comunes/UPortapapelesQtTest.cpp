/*
 * Checks the trip of a TDatosEnMemoria through the system clipboard and the Windows-1252
 * conversions at the Qt boundary. Ordinary data and influences use separate formats, and writing
 * one kind must leave the other unavailable. The steps share one clipboard, so their order
 * matters.
 */
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UTextoQt.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

TEST(UPortapapelesQt, IdaYVueltaPorElPortapapelesDelSistema)
{
    TDatosEnMemoria s;
    s.EscribirCadena("Nivel\xF1");
    s.EscribirExtended(2.5);
    ASSERT_TRUE(s.EscribirEnPortaPapeles());

    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QStringLiteral("<< Datos >>"));
    EXPECT_EQ(mime->data(QStringLiteral("CF_TRV35")),
              QByteArray(reinterpret_cast<const char*>(s.Datos().data()),
                         static_cast<qsizetype>(s.Size())));
    EXPECT_FALSE(mime->hasFormat(QStringLiteral("CF_TRV35I")));
    EXPECT_TRUE(HayDatosEnPortaPapeles());
    EXPECT_FALSE(HayDatosEnPortaPapelesInfluencias());

    TDatosEnMemoria leido;
    leido.EscribirEntero(9);
    // A read of the wrong kind must leave the buffer alone: it still holds the 4 bytes of the
    // integer 9. The successful read that follows replaces them, so the string comes out first.
    EXPECT_FALSE(leido.LeerDesdePortaPapelesInfluencias());
    EXPECT_EQ(leido.Size(), 4);
    ASSERT_TRUE(leido.LeerDesdePortaPapeles());
    EXPECT_EQ(leido.LeerCadena(), "Nivel\xF1");
    EXPECT_EQ(leido.LeerExtended(), 2.5);

    ASSERT_TRUE(s.EscribirEnPortaPapelesInfluencias());
    EXPECT_TRUE(HayDatosEnPortaPapelesInfluencias());
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("CF_TRV35I")));
    EXPECT_FALSE(HayDatosEnPortaPapeles());

    QApplication::clipboard()->setText(QStringLiteral("texto ajeno"));
    EXPECT_FALSE(leido.LeerDesdePortaPapeles());
}

TEST(UTextoQt, ConversionEnElBorde)
{
    EXPECT_EQ(DeWin1252("a\xF1\x80"), QString::fromUtf8("añ€"));
    // 日 has no Windows-1252 code, so it turns into "?", while € fits in the single byte 0x80.
    EXPECT_EQ(AWin1252(QString::fromUtf8("añ€日")), "a\xF1\x80?");
}
