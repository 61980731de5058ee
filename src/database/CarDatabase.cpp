#include "database/CarDatabase.h"

// Placeholder until the database is built.
void RunDatabaseStage(bool) {}
