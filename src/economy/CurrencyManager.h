#pragma once
// The suffix table of big gold amounts: entry k is (suffix k, 1000^k as a 32-bit float).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneSingleton.h"

namespace hf::game {

using CurrencyTable = std::vector<std::pair<std::string, float>>;

class CurrencyManager : public SceneSingleton<CurrencyManager> {
  public:
    CurrencyTable currencyMap;
    // Units, thousands, millions, ... Fourteen entries reach past the largest float (the last
    // value overflows to infinity), so every finite gold amount has a text.
    std::vector<std::string> stringCurrencyValues = DefaultSuffixes();
    int counter = 0;

    void Awake() override;
    void OnDestroy() override;

    // Builds `currencyMap` from `stringCurrencyValues`, once.
    void Initialize();

    static std::vector<std::string> DefaultSuffixes();
    // The table of the default suffixes, for formatting before (or without) a manager.
    static const CurrencyTable& DefaultTable();
    // The table in use: the manager's once it is built, else the default one.
    static const CurrencyTable& ActiveTable();
    static CurrencyTable BuildTable(const std::vector<std::string>& suffixes, int firstCounter);
};

}  // namespace hf::game
