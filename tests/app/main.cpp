// The window's widgets are tested here too: a QApplication when they are built.
#include "support/WidgetTestMain.h"

int main(int argc, char **argv)
{
    return testsupport::runWidgetTests(argc, argv);
}
