// A doubly linked list whose nodes come from pooled blocks: freed nodes go
// to a free list and are handed out again; the blocks themselves are only
// released by FreeAll. The archive registry and each archive's list of open
// streams are built on it.
#pragma once

#include <new>

// Node must be a plain type whose first two members are
//     Node* next;
//     Node* prev;
// followed by its data.
template <class Node>
class L_List {
public:
    // Nodes in the first block and in each later one.
    constexpr L_List(unsigned int firstBlockNodes = 128, unsigned int laterBlockNodes = 128)
        : m_FirstBlockNodes(firstBlockNodes), m_LaterBlockNodes(laterBlockNodes)
    {
    }
    ~L_List() { FreeAll(); }
    L_List(const L_List&) = delete;
    L_List& operator=(const L_List&) = delete;

    // A node at the tail with its data zeroed; null when memory runs out.
    Node* Add()
    {
        if (m_FreeHead == nullptr && !Grow())
            return nullptr;
        Node* node = m_FreeHead;
        m_FreeHead = node->next;
        if (m_FreeHead == nullptr)
            m_FreeTail = nullptr;
        *node = Node{};
        node->prev = m_Tail;
        if (m_Tail != nullptr)
            m_Tail->next = node;
        else
            m_Head = node;
        m_Tail = node;
        ++m_Count;
        return node;
    }

    // Puts the cursor on the first node and gives it (null when empty).
    Node* First()
    {
        m_Cursor = m_Head;
        return m_Cursor;
    }

    // Moves the cursor to the next node and gives it, or null at the end.
    Node* Next()
    {
        if (m_Cursor != nullptr)
            m_Cursor = m_Cursor->next;
        return m_Cursor;
    }

    // Unlinks a node and puts it at the head of the free list. A cursor on
    // the node moves on to the next one.
    void Remove(Node* node)
    {
        if (node == nullptr)
            return;
        if (m_Cursor == node)
            m_Cursor = node->next;
        if (node->prev != nullptr)
            node->prev->next = node->next;
        else
            m_Head = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        else
            m_Tail = node->prev;
        node->prev = nullptr;
        node->next = m_FreeHead;
        if (m_FreeHead == nullptr)
            m_FreeTail = node;
        m_FreeHead = node;
        --m_Count;
    }

    // Frees every node block and empties the list. The block sizes and the
    // destroyed mark stay, so the list can be used again.
    void FreeAll()
    {
        Block* block = m_Blocks;
        while (block != nullptr) {
            Block* next = block->next;
            delete[] block->nodes;
            delete block;
            block = next;
        }
        m_Head = m_Tail = m_FreeHead = m_FreeTail = m_Cursor = nullptr;
        m_Blocks = nullptr;
        m_Count = 0;
        m_Word1 = 0;
        m_Word2 = 0;
    }

    Node* Head() const { return m_Head; }
    Node* Tail() const { return m_Tail; }
    unsigned int Count() const { return m_Count; }
    bool HasBlocks() const { return m_Blocks != nullptr; }
    bool IsDestroyed() const { return m_Destroyed; }
    void MarkDestroyed() { m_Destroyed = true; }

private:
    struct Block {
        Block* next;
        Node* nodes;
    };

    bool Grow()
    {
        unsigned int n = m_Blocks == nullptr ? m_FirstBlockNodes : m_LaterBlockNodes;
        if (n == 0)
            n = 1;
        Block* block = new (std::nothrow) Block{nullptr, nullptr};
        if (block == nullptr)
            return false;
        block->nodes = new (std::nothrow) Node[n]();
        if (block->nodes == nullptr) {
            delete block;
            return false;
        }
        block->next = m_Blocks;
        m_Blocks = block;
        for (unsigned int i = 0; i < n; ++i)
            block->nodes[i].next = i + 1 < n ? &block->nodes[i + 1] : nullptr;
        m_FreeHead = &block->nodes[0];
        m_FreeTail = &block->nodes[n - 1];
        return true;
    }

    Node* m_Head = nullptr;
    Node* m_Tail = nullptr;
    Node* m_FreeHead = nullptr;
    Node* m_FreeTail = nullptr;
    Block* m_Blocks = nullptr;
    Node* m_Cursor = nullptr;
    unsigned int m_Count = 0;
    unsigned int m_Word1 = 0;
    unsigned int m_FirstBlockNodes;
    unsigned int m_LaterBlockNodes;
    unsigned int m_Word2 = 0;
    bool m_Destroyed = false;
};
