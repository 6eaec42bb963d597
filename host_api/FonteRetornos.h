#pragma once

#include "host_api/ReturnRow.h"
#include "platform/types/MadeAhead.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// The rows a return reading posts in one go (TF_Processar_Retorno::
// gravaRetornos): `faz(item, row, fio)` fills an emptied row with the row of
// the reading's item (from 0 to quantos - 1) and says whether the item has
// one. With `aParte` it may be called on `fios` threads at once, `fio` (from
// 0) naming the thread: it then touches nothing but the row and what that
// thread alone uses, nor any window. Without it, it is called on the
// window's thread, fio 0, item after item in order.
struct FonteRetornos {
    std::size_t quantos = 0;
    bool aParte = false;
    std::size_t fios = 1;
    std::function<bool(std::size_t item, ReturnRow &row, std::size_t fio)> faz;
};

// The rows of a source as a window takes them: each row made is handed, on
// the thread that made it, to `guarda(kept, row)`, which keeps in `kept` what
// the window takes of it (the row itself, or the row packed); proximo()
// gives them in the items' order, then nullptr. With `aParte`, the rows are
// made on the source's threads in runs of 2,048, six runs held at once, a
// few runs ahead of the window taking them (see MadeAhead): making them and
// posting them overlap. A row that cannot be made is the error of the
// proximo() that would give it, after every row before it.
template <class Kept, class Guarda>
class RetornosFeitos
{
public:
    RetornosFeitos(const FonteRetornos &fonte, Guarda guarda)
        : fonte_(fonte), guarda_(std::move(guarda)), rows_(fonte.aParte ? std::max<std::size_t>(fonte.fios, 1) : 1)
    {
        if (fonte.aParte)
            ahead_.emplace(fonte.quantos, Run, Held, fonte.fios, Make{this});
    }

    Kept *proximo()
    {
        while (next_ < fonte_.quantos) {
            const std::size_t i = next_++;
            Made *made = &here_;
            if (ahead_)
                made = &ahead_->at(i);
            else
                make(here_, i, 0);
            if (made->made) {
                ++posted_;
                return &made->kept;
            }
        }
        return nullptr;
    }
    // How many rows proximo() gave.
    std::size_t postados() const { return posted_; }

private:
    static constexpr std::size_t Run = 2048, Held = 6;
    struct Made {
        Kept kept{};
        bool made = false;
    };
    // A thread's row, in a cache line of its own: every row made writes it.
    struct alignas(64) Row {
        ReturnRow row;
    };
    void make(Made &made, std::size_t i, std::size_t fio)
    {
        ReturnRow &row = rows_[fio].row;
        row.clear();
        made.made = fonte_.faz(i, row, fio);
        if (made.made)
            guarda_(made.kept, row);
    }
    struct Make {
        RetornosFeitos *feitos;
        void operator()(Made &made, std::size_t i, std::size_t fio) const { feitos->make(made, i, fio); }
    };

    const FonteRetornos &fonte_;
    Guarda guarda_;
    std::vector<Row> rows_; // by thread
    Made here_;             // a row made as the window takes it
    std::size_t next_ = 0, posted_ = 0;
    std::optional<MadeAhead<Made, Make>> ahead_; // last: its threads stop before the rest goes
};
