/*
 * Builds code boxes with a look-up button and connects the button to the global search.
 * CodigoComBotao makes both and hands the button back through its reference argument; Liga then
 * installs the click handler that searches, writes the chosen value into the line and runs the
 * box's exit.
 */
#include "purchases/invoices/PesquisaItem.h"

#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_DetailGrid.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/ui/DBControls.h"

namespace PesquisaItem {

DBEdit *CodigoComBotao(Panel *Pai, const char *Nome, const char *Rotulo, const char *Coluna, const char *Descricao,
                       const char *NomeBotao, SpeedButton *&Botao)
{
    DBEdit *e = Construtores::Codigo(Pai, QString::fromLatin1(Nome), QString::fromUtf8(Rotulo),
                                     QString::fromLatin1(Coluna), QString::fromLatin1(Descricao));
    Botao = Construtores::BotaoDePesquisa(e);
    Botao->setObjectName(QString::fromLatin1(NomeBotao));
    return e;
}

void Liga(TF_DetailGridBase *Janela, SpeedButton *Botao, DBEdit *Caixa, std::function<QString()> Sql, int Resultado,
          int Padrao, const QStringList &Campos)
{
    // The handler copies Sql and Campos but holds Janela and Caixa as plain pointers, so both must
    // live as long as the button can be pressed.
    Botao->OnClick = [=](QObject *) {
        if (Caixa->isEnabled() && Caixa->isVisible())
            Caixa->setFocus();
        if (!TF_PesquisaGlobal5 || !Janela->MainTable)
            return;
        const Variant escolhido = TF_PesquisaGlobal5->Open(Sql(), Resultado, Padrao, 1, pgWordSearch);
        if (escolhido.isNull())
            return;
        DataSet &linha = *Janela->MainTable;
        // A line already being edited or inserted is left in that state, which keeps the clerk's
        // other unsaved values.
        if (linha.State() != DataSetState::Edit && linha.State() != DataSetState::Insert)
            linha.Edit();
        for (const QString &c : Campos)
            linha.FieldByName(c).SetValue(escolhido);
        // The value was set from code, so the exit is run by hand to let the box react to the new
        // code as if it had been typed.
        if (Caixa->OnExit)
            Caixa->OnExit(Caixa);
    };
}

} // namespace PesquisaItem
