#pragma once
#include "platform/physics/backend/World.h"
