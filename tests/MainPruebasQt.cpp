// Widget tests share one QApplication on the offscreen platform.
#include "Principal/UArranque.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    PrepararAplicacion();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
