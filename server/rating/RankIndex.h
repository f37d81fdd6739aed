#pragma once
// The place of an account among all accounts (rating descending, then account id) in
// logarithmic time, ties included: an order-statistics tree over (rating, id) kept in memory
// beside the store. withRankIndex() wraps an engine: it reads every account's rating once when
// it opens, then follows each account made, rated or deleted through it, so the server that
// owns the store answers places without counting rows. (Several servers writing one database
// would each keep their own view: run one per store.)
#include <memory>

#include "server/rating/RatingStore.h"

namespace velvane::rating {

std::unique_ptr<RatingStore> withRankIndex(std::unique_ptr<RatingStore> engine);

} // namespace velvane::rating
