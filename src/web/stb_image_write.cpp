// The desktop links Debian's libstb; the browser build compiles the writer from the same header.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
