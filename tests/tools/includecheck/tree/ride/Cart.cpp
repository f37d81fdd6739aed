// Four includes that break the layering (platform/physics/Body.h holds a fifth), among good ones.
#include "ride/Cart.h"

#include <sqlite3.h>
#include <vector>

#include "builder/Level.h"
#include "content/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/backend/World.h"
