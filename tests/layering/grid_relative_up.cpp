// A file of the grid sub-library that reaches up into the windows by a path
// relative to its own folder, past the include folders it links. It must not
// build.
#include "../../src/gui/windows/uniravlen.h"
#include "CellGrid.h"

int GridRelativeUpProbe() {
    return 0;
}
