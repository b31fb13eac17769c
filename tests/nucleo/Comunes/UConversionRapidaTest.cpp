#include "Comunes/UConversionRapida.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct TRaiz {
    virtual ~TRaiz() = default;
    int Relleno = 0;
};
struct IOtra {
    virtual ~IOtra() = default;
    virtual int Cual() const = 0;
};
struct TSinOtra : TRaiz {};

/// Many classes, the interface at a different offset in each (N ints before it), so that an
/// offset remembered for another class gives a wrong pointer.
template <int N> struct TConOtra : TRaiz {
    int Antes[N] = {};
    struct TParte : IOtra {
        int Cual() const override { return N; }
    } Parte;
};
template <int N> struct TConBase : TConOtra<N>, TConOtra<N>::TParte {
    int Cual() const override { return 1000 + N; }
};

template <int... N>
void Agregar(std::vector<std::unique_ptr<TRaiz>>& Objetos, std::integer_sequence<int, N...>)
{
    (Objetos.push_back(std::make_unique<TConBase<N + 1>>()), ...);
}

} // namespace

TEST(UConversionRapida, CadaClaseDaSuPropioDesplazamiento)
{
    // Forty classes asked in turns and over again, and one class without the interface among
    // them: what is remembered of one class must never answer for another.
    std::vector<std::unique_ptr<TRaiz>> objetos;
    Agregar(objetos, std::make_integer_sequence<int, 40>{});
    objetos.push_back(std::make_unique<TSinOtra>());
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (size_t i = 0; i < objetos.size(); ++i) {
            const size_t k = vuelta == 1 ? objetos.size() - 1 - i : (i * 7) % objetos.size();
            TRaiz* o = objetos[k].get();
            EXPECT_EQ(ConvertirRapido<IOtra>(o), dynamic_cast<IOtra*>(o)) << k;
            if (IOtra* otra = ConvertirRapido<IOtra>(o)) {
                EXPECT_EQ(otra->Cual(), 1001 + int(k));
            }
        }
    EXPECT_EQ(ConvertirRapido<IOtra>(static_cast<TRaiz*>(nullptr)), nullptr);
}
