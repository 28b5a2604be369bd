// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

// A plain view that can carry a name, so that a view can be told apart from its siblings.
class IdentifiedView : public QWidget
{
    Q_OBJECT
public:
    explicit IdentifiedView(QWidget* parent = nullptr) : QWidget(parent) {}

    const QString& myIdentifier() const { return m_myIdentifier; }
    void setMyIdentifier(const QString& identifier) { m_myIdentifier = identifier; }

private:
    QString m_myIdentifier;
};
