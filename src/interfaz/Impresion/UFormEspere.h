#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QTimer;

/// The small stay-on-top window shown while a report is written: "Espere un momento" and dots
/// that go none, one, two, three, one... every half second, advanced by a timer on the main
/// thread (it moves while the main thread serves events).
class TFormEspere : public QWidget {
    Q_OBJECT
public:
    explicit TFormEspere(QWidget* Padre = nullptr);

    /// Shows the window with no dots, starts the dots and paints it before returning, so that
    /// it is seen before the long work starts.
    void Activese_y_Espere();
    /// Stops the dots, waits EsperaAlCerrar ms (serving events, not user input) and closes.
    void Desactivese();

    /// One step of the dots: after three, one again.
    void AnimarPuntos();

    uint8_t Numero_Puntos = 0;               // the number of dots shown next
    int EsperaAlCerrar = 700;                // ms
    static constexpr int kPasoPuntos = 500;  // ms

private:
    QLabel* FLabel1;
    QLabel* FLabel2;
    QTimer* FReloj;
};

/// Activates a wait window for one scope and deactivates it when the scope ends, also when the
/// work inside fails.
class TEsperaActiva {
public:
    explicit TEsperaActiva(TFormEspere& Forma) : FForma(Forma) { FForma.Activese_y_Espere(); }
    ~TEsperaActiva() { FForma.Desactivese(); }
    TEsperaActiva(const TEsperaActiva&) = delete;
    TEsperaActiva& operator=(const TEsperaActiva&) = delete;

private:
    TFormEspere& FForma;
};
