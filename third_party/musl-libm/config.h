/* Force-included before each file, so the files stay as musl ships them: the one macro musl's build
 * gives its sources (src/include/features.h), and new names for the kernels (__sin, __cos...) that
 * glibc's <math.h> declares with other types. The C library's header comes first, under its names. */
#include <math.h>
#define hidden __attribute__((__visibility__("hidden")))
#define __sin __musl_sin
#define __cos __musl_cos
#define __tan __musl_tan
#define __sinl __musl_sinl
#define __cosl __musl_cosl
#define __tanl __musl_tanl
