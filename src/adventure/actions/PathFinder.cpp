#include "adventure/actions/PathFinder.h"

PathFinder* pathFinder = nullptr;

PathFinder::PathFinder() = default;
PathFinder::~PathFinder() = default;
