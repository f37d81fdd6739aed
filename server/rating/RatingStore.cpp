/*
 * Turns a store spec into an open store: the prefix picks the engine, a failed open is returned as
 * it is, and an engine that opened is wrapped in the rank index.
 */
#include "server/rating/RatingStore.h"

#include "server/rating/RankIndex.h"

namespace velvane::rating {

namespace {

vv::Result<std::unique_ptr<RatingStore>> openEngine(const std::string& spec) {
    // The 7 characters of the prefix are cut off, so "sqlite:data/r.db" opens data/r.db.
    if (spec.starts_with("sqlite:")) return openSqliteStore(spec.substr(7));
    if (spec.starts_with("postgresql:")) return openPostgresStore(spec.substr(11));
    return vv::fail("--store wants sqlite:PATH or postgresql:CONNINFO, not \"" + spec + "\"");
}

} // namespace

vv::Result<std::unique_ptr<RatingStore>> openStore(const std::string& spec) {
    auto engine = openEngine(spec);
    if (!engine) return engine;
    return withRankIndex(std::move(*engine));
}

} // namespace velvane::rating
