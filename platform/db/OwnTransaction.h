#pragma once

#include "platform/db/Database.h"

// A block of work that runs in the caller's transaction when one is open,
// else in a transaction of its own: started here (only when `allowed`),
// committed by Commit(), rolled back by Rollback() or by the destructor
// when the block leaves early or throws. The caller's transaction is never
// committed nor rolled back here.
//
//     OwnTransaction t(*base);
//     q.ExecSQL();           // throws: its own transaction is rolled back
//     t.Commit();
class OwnTransaction
{
public:
    explicit OwnTransaction(Database &database, bool allowed = true)
        : database_(database), own_(allowed && !database.InTransaction())
    {
        if (own_)
            database_.StartTransaction();
    }
    ~OwnTransaction()
    {
        if (!own_ || done_ || !database_.InTransaction())
            return;
        try {
            database_.Rollback();
        } catch (...) {
            // A destructor must not throw; a lost connection has rolled back anyway.
        }
    }
    OwnTransaction(const OwnTransaction &) = delete;
    OwnTransaction &operator=(const OwnTransaction &) = delete;

    // This block started the transaction.
    bool Own() const { return own_; }
    void Commit()
    {
        if (own_ && !done_)
            database_.Commit();
        done_ = true;
    }
    void Rollback()
    {
        if (own_ && !done_ && database_.InTransaction())
            database_.Rollback();
        done_ = true;
    }

private:
    Database &database_;
    const bool own_;
    bool done_ = false;
};
