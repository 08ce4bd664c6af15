#pragma once
// The bundled font and pictures are linked from a static library, so they
// are registered by hand before first use. Calling again costs nothing.
void registerResources();
