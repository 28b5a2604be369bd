// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QList>

// Precedence of the five operators: "^" above "*" and "/", these above "+" and "-". Operators
// of one level apply from left to right, "^" included: 2 ^ 3 ^ 2 is 64.
class ArithmeticOrder
{
public:
    // 0 for anything that is no operator.
    static int levelOfOperation(QChar operation)
    {
        switch (operation.unicode()) {
        case u'+':
        case u'-':
            return 1;
        case u'*':
        case u'/':
            return 2;
        case u'^':
            return 3;
        default:
            return 0;
        }
    }

    // The leftmost operator of the highest level present, or -1 when there is none.
    int nextOperationToExecute(const QList<QChar>& operations) const
    {
        int best = 0;
        int index = -1;
        for (int i = 0; i < operations.size(); ++i) {
            const int level = levelOfOperation(operations[i]);
            if (level > best) {
                best = level;
                index = i;
            }
        }
        return index;
    }
};
