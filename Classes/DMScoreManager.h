#pragma once

// Turns the host's cumulative offer-wall points into coins: one point is one coin, each point paid once.
class DMScoreManager {
public:
    static DMScoreManager* shareDMScoreManager();
    void updata(int total);
};
