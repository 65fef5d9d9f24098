// The stb libraries' code for the page: a desktop links Debian's libstb, which a browser cannot load.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>
