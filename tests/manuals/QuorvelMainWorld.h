#pragma once

// The main window on a new repository (SQLite or MariaDB) holding project D1, group G1 and the
// Quorvel chain of QuorvelWorld.h, with the explorer built by the program's own builder.

#include "QuorvelWorld.h"

#include "app/ModelOpenWorld.h"

namespace quorveltest {

struct QuorvelMainWorld
{
    explicit QuorvelMainWorld(modelopentest::Backend pBackend = modelopentest::Backend::SQLite) : Env(pBackend)
    {
        Env.ProjectNode = QStringLiteral("D1");
        Env.Content = [this](modelopentest::World& pWorld) {
            AdoQuery* query = &pWorld.first().services().qryMain;
            ASSERT_TRUE(kfgInsertDatabase(query, QStringLiteral("D1"), QStringLiteral("Projeto Compras"), QString(),
                                          QStringLiteral("ana"), QStringLiteral("pc")));
            ASSERT_TRUE(kfgInsertGroup(query, QStringLiteral("G1"), QStringLiteral("Suprimentos"), QStringLiteral("D1"),
                                       QString(), QStringLiteral("ana"), QStringLiteral("pc")));
            Chain = ChainWriter(query, QStringLiteral("G1"));
            Chain.buildChain();
            if (Extra)
                Extra(Chain);
        };
    }
    // Makes the repository and the first main window; the reason on failure.
    QString create() { return Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana")); }

    TfrmMDI& main() { return *Env.first().Window; }
    QString id(const char* pName) const { return Chain.ids.value(QString::fromUtf8(pName)); }

    HomeFolder Home;
    modelopentest::World Env;
    modelopentest::QueuedAnswers Answers;
    ChainWriter Chain;
    // Further content, written with the chain.
    std::function<void(ChainWriter&)> Extra;
};

}  // namespace quorveltest
