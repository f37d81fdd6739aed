#pragma once
// The place of an account among all accounts (rating descending, then account id) in
// logarithmic time, ties included: an order-statistics tree over (rating, id) kept in memory
// beside the store. withRankIndex() wraps an engine: it reads every account's rating once when
// it opens, then follows each account made, rated or deleted through it, so the server that
// owns the store answers places without counting rows. Before each place it takes in what other
// connections changed (another server on the same PostgreSQL database, `delete-account` beside
// a live server): PostgreSQL says what, SQLite only that, and then every rating is read again.
#include <memory>

#include "server/rating/RatingStore.h"

namespace velvane::rating {

std::unique_ptr<RatingStore> withRankIndex(std::unique_ptr<RatingStore> engine);

} // namespace velvane::rating
