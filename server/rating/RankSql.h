#pragma once
// SQL that both store engines share. VERIFIED_SQL: whether account "a"'s rating is above 0 and
// the sum of its verified road scores (the mark of a verified row).
#define VERIFIED_SQL \
    "(a.rating > 0 AND a.rating = (SELECT COALESCE(SUM(v.score), 0) FROM verified_rides v WHERE v.account_id = a.id))"
