#include <nlohmann/json.hpp>

#include "content/Scene.h"
#include "ride/Cart.h"
