// The native build has no system cryptography to stand on: AES entries are refused there.
#include "archive/AesPrimitives.h"

const AesPrimitives* PlatformAesPrimitives() { return nullptr; }
