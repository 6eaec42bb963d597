#pragma once

// The look-up buttons of the other item kinds' windows (free-description,
// livestock-species and customer-return lines): the button, or F3 in its
// box, puts the focus on the box and opens TF_PesquisaGlobal5 in word search
// with the operator "Iniciado"; a chosen row's column is written into the
// line's fields and the box's exit runs; cancel changes nothing.

#include <QStringList>

#include <functional>

class DBEdit;
class Panel;
class SpeedButton;
class TF_DetailGridBase;

namespace PesquisaItem {

// A code box of the line with its description (Construtores::Codigo) and its
// look-up button, the button named NomeBotao; the caption is UTF-8, the names
// and columns Latin-1.
DBEdit *CodigoComBotao(Panel *Pai, const char *Nome, const char *Rotulo, const char *Coluna, const char *Descricao,
                       const char *NomeBotao, SpeedButton *&Botao);

// Sql gives the statement when the button is pressed (it may depend on the
// line or the invoice); Resultado is the column returned and Padrao the
// column searched by default (1-based); Campos the fields written.
void Liga(TF_DetailGridBase *Janela, SpeedButton *Botao, DBEdit *Caixa, std::function<QString()> Sql, int Resultado,
          int Padrao, const QStringList &Campos);

} // namespace PesquisaItem
