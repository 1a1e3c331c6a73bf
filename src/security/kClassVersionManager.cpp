#include "security/kClassVersionManager.h"

kClassVersionManager::kClassVersionManager() = default;

kClassVersionManager::~kClassVersionManager() = default;
