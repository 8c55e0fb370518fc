/*
 * Defines the campaign flag, which stays false until other code sets it.
 */
#include "frontend/CampaignFlags.h"

bool campaignGameFlag = false;
