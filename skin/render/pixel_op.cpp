#include "skin/render/pixel_op.h"

PixelOp& shared_alpha_op(int index) {
    static PixelOpKey key;
    static PixelOpBlend25 blend25;
    static PixelOpBlend50 blend50;
    static PixelOpBlend75 blend75;
    static PixelOpOpaqueOnly opaque_only;
    static PixelOp* const ops[] = {&key, &blend25, &blend50, &blend75, &opaque_only};
    return *ops[index];
}

PixelOpAlpha make_alpha_op(int a) {
    int index = a / 64;
    if (index < 0)
        index = 0;
    if (index > 4)
        index = 4;
    return PixelOpAlpha(&shared_alpha_op(index));
}
