/*
 * Checks that a question nobody can answer comes back as no, both with no port installed and with
 * a port that does not override the question. Without a port the question also goes to stderr.
 */
#include "Comunes/UPuertoMensajes.h"

#include <gtest/gtest.h>

namespace {

/// A port written before questions existed.
class TSoloMensajes : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string&, bool) override { return 1; }
    void PedirTerminar() override {}
};

} // namespace

TEST(UPuertoMensajes, SinQuienRespondaLaPreguntaEsNo)
{
    InstalarPuertoMensajes(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PuertoMensajes().Preguntar("\xBFSeguro?"));
    // The Windows-1252 byte BF is written out as UTF-8, C2 BF.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Pregunta: \xC2\xBFSeguro? (No)\n");

    TSoloMensajes puerto;
    InstalarPuertoMensajes(&puerto);
    EXPECT_FALSE(PuertoMensajes().Preguntar("\xBFSeguro?"));
    InstalarPuertoMensajes(nullptr);
}
