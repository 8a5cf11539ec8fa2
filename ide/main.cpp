// Nerit, the development environment.
#include "NeritMain.h"

int main(int argc, char** argv)
{
    return ql::ide::NeritMain(argc, argv);
}
