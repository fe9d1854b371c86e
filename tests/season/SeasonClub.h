#pragma once

#include "SeasonStore.h"
#include "TestDatabase.h"

// A small club with a season worked out by hand (SeasonClub.cpp holds the figures).
//
// Members: Anna (01: rings A1, A2, A3), Bert (02: B1, B2), Cor (03: C1, C2), Dirk (04: D1).
// Rules: 1 prize per 3 birds, cap 6, minimum prizes 1.
void addSeasonClub(TestDatabase& t);

// The season's three races (X1 2026-05-02, X2 2026-05-16, X3 2026-05-30) and its rules.
Season::Definition handWorkedSeason();
