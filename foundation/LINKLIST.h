// The program's doubly linked list of owned element pointers, with one cursor moved by letter:
// 'F' first, 'L' last, 'N' next, 'P' previous, 'C' current, 'R' random. The head's previous pointer
// is the last node; the last node's next pointer is null. The list owns its elements and destroys
// them through DeleteItem.
#pragma once

#include <cstdint>

// Index of the node that a random move picks in a list of count nodes for a generator value
// r (0 to 32767). Index 0 gets half the weight of the middle indexes and the last one and a half.
int LinkListRandomIndex(int count, int r);
// The next value of the run-time library's generator (0 to 32767).
int LinkListNextRandom();

template <typename T>
class LINKLIST {
public:
    struct Node {
        Node* next = nullptr;
        Node* previous = nullptr;
        T* element = nullptr;
    };

    LINKLIST() = default;
    LINKLIST(const LINKLIST&) = delete;
    LINKLIST& operator=(const LINKLIST&) = delete;
    // Destroys what is left with this class's own DeleteItem; list types with another element
    // delete empty themselves in their destructors.
    virtual ~LINKLIST() { DeleteAll(); }

    // Destroys one element that leaves the list.
    virtual void DeleteItem(T* element) { delete element; }

    // Moves the cursor as the letter says and returns the element there; null when the move is
    // impossible or the letter unknown.
    T* Get(char letter);
    // The element at 0-based index n (the cursor stays there); null when n is out of range.
    T* GetNth(int n);
    void Reset();
    T* Append(T* element);
    // A new node after the cursor for 'A' or 'a', before it for any other letter; it becomes the cursor.
    T* Insert(T* element, char letter);
    // Removes and destroys the cursor's element; returns the new cursor's element or null.
    T* RemoveCurrent();
    void DeleteAll();

    int GetCount() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }

protected:
    Node* mHead = nullptr;
    Node* mCursor = nullptr;
    int32_t mRestart = 0;
    int32_t mCount = 0;
    // Counts the nodes added and removed: a list type that keeps its own index of the nodes knows
    // when it is out of date.
    uint32_t mChanges = 0;
};

template <typename T>
class OrderedList : public LINKLIST<T> {
public:
    // Negative when first belongs before second, 0 when equal, positive when after.
    virtual int32_t Compare(const T* first, const T* second) = 0;

    // Inserts before the first element that the new one compares before, else at the end, so that
    // equal elements keep the order in which they were added.
    T* InsertSorted(T* element);
};

template <typename T>
T* LINKLIST<T>::Get(char letter)
{
    if (!mHead)
        return nullptr;
    const bool restart = mRestart != 0;
    mRestart = 0;
    switch (letter) {
    case 'C': return mCursor->element;
    case 'F': mCursor = mHead; return mCursor->element;
    case 'L': mCursor = mHead->previous; return mCursor->element;
    case 'N':
        if (restart) {
            mCursor = mHead;
            return mCursor->element;
        }
        if (!mCursor->next)
            return nullptr;
        mCursor = mCursor->next;
        return mCursor->element;
    case 'P':
        if (mCursor == mHead)
            return nullptr;
        mCursor = mCursor->previous;
        return mCursor->element;
    case 'R': return GetNth(LinkListRandomIndex(mCount, LinkListNextRandom()));
    default: return nullptr;
    }
}

template <typename T>
T* LINKLIST<T>::GetNth(int n)
{
    if (n < 0 || n >= mCount)
        return nullptr;
    Reset();
    T* element = nullptr;
    for (int i = 0; i <= n; ++i)
        element = Get('N');
    return element;
}

template <typename T>
void LINKLIST<T>::Reset()
{
    mCursor = mHead;
    mRestart = 1;
}

template <typename T>
T* LINKLIST<T>::Append(T* element)
{
    Node* node = new Node;
    node->element = element;
    mRestart = 0;
    ++mCount;
    ++mChanges;
    mCursor = node;
    if (!mHead) {
        node->previous = node;
        mHead = node;
        return element;
    }
    Node* last = mHead->previous;
    last->next = node;
    node->previous = last;
    mHead->previous = node;
    return element;
}

template <typename T>
T* LINKLIST<T>::Insert(T* element, char letter)
{
    const bool after = letter == 'A' || letter == 'a';
    if (!mHead || (after && !mCursor->next))
        return Append(element);
    Node* node = new Node;
    node->element = element;
    mRestart = 0;
    ++mCount;
    ++mChanges;
    if (after) {
        node->previous = mCursor;
        node->next = mCursor->next;
        mCursor->next->previous = node;
        mCursor->next = node;
    } else if (mCursor == mHead) {
        node->previous = mHead->previous;
        node->next = mHead;
        mHead->previous = node;
        mHead = node;
    } else {
        node->previous = mCursor->previous;
        node->next = mCursor;
        mCursor->previous->next = node;
        mCursor->previous = node;
    }
    mCursor = node;
    return element;
}

template <typename T>
T* LINKLIST<T>::RemoveCurrent()
{
    mRestart = 0;
    Node* node = mCursor;
    if (!node)
        return nullptr;
    --mCount;
    ++mChanges;
    if (node == mHead) {
        if (node->next) {
            node->next->previous = node->previous;
            mHead = node->next;
            mCursor = mHead;
        } else {
            mHead = nullptr;
            mCursor = nullptr;
        }
    } else {
        node->previous->next = node->next;
        if (node->next) {
            node->next->previous = node->previous;
            mCursor = node->next;
        } else {
            mHead->previous = node->previous;
            mCursor = node->previous;
        }
    }
    DeleteItem(node->element);
    delete node;
    return mCursor ? mCursor->element : nullptr;
}

template <typename T>
void LINKLIST<T>::DeleteAll()
{
    mCursor = mHead;
    while (mCursor)
        RemoveCurrent();
    mRestart = 0;
}

template <typename T>
T* OrderedList<T>::InsertSorted(T* element)
{
    if (this->IsEmpty())
        return this->Append(element);
    for (T* e = this->Get('F'); e; e = this->Get('N')) {
        if (Compare(element, e) < 0)
            return this->Insert(element, 'B');
    }
    return this->Append(element);
}

// Zero-terminated 8-bit strings are arrays.
template <>
inline void LINKLIST<char>::DeleteItem(char* element)
{
    delete[] element;
}
