/*
 * Defines the delegate's virtual destructor out of line, with default behaviour.
 */
#include "GameScrollViewDelegate.h"

GameScrollViewDelegate::~GameScrollViewDelegate() = default;
