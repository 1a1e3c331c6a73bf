#pragma once

class AdoConnection;

// Opens a transaction for the length of a scope and rolls it back at the end unless cCommit ran,
// so an error half-way leaves the database as it was.
class AdoTransaction
{
public:
    // Begins the transaction; throws AdoError when the database refuses.
    explicit AdoTransaction(AdoConnection& pConnection);
    // Rolls back when not committed; never throws.
    ~AdoTransaction();
    AdoTransaction(const AdoTransaction&) = delete;
    AdoTransaction& operator=(const AdoTransaction&) = delete;

    // Commits; throws AdoError when the database refuses (the destructor then rolls back).
    void cCommit();

private:
    AdoConnection& mConnection;
    bool mDone = false;
};
