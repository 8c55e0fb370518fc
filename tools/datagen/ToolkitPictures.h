// The toolkit's own pictures that the display part of the generator does not draw: the bars
// behind the horizontal and vertical sliders, long enough for any slider of the screen.
#pragma once

#include "DataSet.h"

void AddToolkitPictures(DataSet& data);
