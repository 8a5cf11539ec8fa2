// Kelmo, the database editor.
#include "KelmoMain.h"

int main(int argc, char** argv)
{
    return ql::kelmo::KelmoMain(argc, argv);
}
