// The "Instruções" tab of the receivable detail window: the title's
// collection instruction lines, added and changed through the line dialog
// (TF_Titulo_Receber_Novo_Detalhe_Instrucao, over Q_Instrucao) and deleted
// here. Every save or delete of a line re-reads the title in the same
// transaction (the dialog's OnCommit), since some kinds change the title on
// the server.

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/RegistroSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_EntryGrid.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "receivables/TituloReceberAbasRegras.h"
#include "receivables/TituloReceberDetalheSQL.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

using namespace Construtores;
namespace Abas = TituloReceberAbas;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// A line writes everything once; a change writes only its observation.
const TabelaGravada &TabelaInstrucao()
{
    // Built once and shared. The entries marked true are written only when the line is created;
    // OBSERVACAO has no such mark, so it alone goes into an update. USUARIO_CRIACAO is filled from
    // the line's USERNAME field.
    static const TabelaGravada t{"KAVRO_FIN.INSTRUCAO_TITULO",
                                 {"ID_INSTRUCAO_TITULO"},
                                 {{"CODIGO_INSTRUCAO_COBRANCA", nullptr, nullptr, true},
                                  {"SEQUENCIAL_TITULO_RECEBER", nullptr, nullptr, true},
                                  {"DATA", nullptr, nullptr, true},
                                  {"USUARIO", nullptr, nullptr, true},
                                  {"USUARIO_CRIACAO", ":USERNAME", nullptr, true},
                                  {"COMPLEMENTO", nullptr, nullptr, true},
                                  {"OBSERVACAO"},
                                  {"DATA_CRIACAO", nullptr, nullptr, true}},
                                 "/*PRG #4050*/",
                                 "SEQUENCIAL_INSTRUCAO_RECEBER"};
    return t;
}

// A field holding only spaces counts as empty, so a blank complement or observation cannot pass as
// filled in.
bool vazio(const Field &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

// Shows the refusal and then throws, so code after a call to it can rely on the check having
// passed.
[[noreturn]] void recusaLinha(const Abas::Recusa &R)
{
    TituloReceberRegras::MostraRecusa(R);
    throw Abort();
}

} // namespace

void TF_Titulo_Receber_Novo_Detalhe::montaInstrucoes()
{
    Q_Instrucao = new Query(QStringLiteral("Data_Base"), this);
    Q_Instrucao->setObjectName(QStringLiteral("Q_Instrucao"));
    Q_Instrucao->SQL.SetText(S(TituloReceberDetalheSQL::Instrucoes));
    DSQ_Instrucao_Titulo = Q_Instrucao;
    // With cached updates, posting a line changes only the dataset; these commands are what later
    // write it to the table.
    ComandosDaTabela(TabelaInstrucao()).Aplica(UpdateInstrucao);
    Q_Instrucao->SetUpdateObject(&UpdateInstrucao);
    Q_Instrucao->SetCachedUpdates(true);
    Q_Instrucao->AfterOpen += [this](DataSet &d) {
        if (Field *data = d.FindField(S("DATA")))
            data->SetDisplayFormat(S("DD/MM/YYYY HH:NN"));
        // Called on opening as well as on scrolling, so the buttons are also right when the query
        // comes back with no lines.
        Q_InstrucaoAfterScroll(d);
    };
    Q_Instrucao->AfterScroll += [this](DataSet &d) { Q_InstrucaoAfterScroll(d); };
    Q_Instrucao->AfterInsert += [this](DataSet &d) { Q_InstrucaoAfterInsert(d); };
    Q_Instrucao->BeforePost += [this](DataSet &d) { Q_InstrucaoBeforePost(d); };
    Q_Instrucao->AfterPost += [this](DataSet &d) { Q_InstrucaoAfterPost(d); };
    Q_Instrucao->BeforeDelete += [this](DataSet &d) { Q_InstrucaoBeforeDelete(d); };

    DBGrid2 = new DBGrid(TabSheet5, QStringLiteral("DBGrid2"), Q_Instrucao);
    DBGrid2->SetReadOnly(true);
    DBGrid2->setToolTip(S("Duplo clique para mostrar a observação"));
    // The grid's columns in display order: field, heading and width. OBSERVACAO_MOSTRAR is a
    // display copy of the observation, which is why Q_InstrucaoBeforePost has to keep it up to
    // date.
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {
        {"SEQUENCIAL_INSTRUCAO_RECEBER", "Chave", 60}, {"DATA", "Data", 110},
        {"USERNAME", "Usuário", 80},                   {"CODIGO_INSTRUCAO_COBRANCA", "Instrução", 60},
        {"DESCRICAO", "Descrição", 180},               {"COMPLEMENTO", "Complemento", 90},
        {"OBSERVACAO_MOSTRAR", "Observação", 200},     {"NUMERO_REMESSA", "Remessa", 60},
        {"SEQUENCIAL_RETORNO", "Retorno", 60},         {"DATA_REMESSA", "Data Remessa", 110},
        {"DATA_RETORNO", "Data Retorno", 110},         {"USUARIO_VISTO", "Usuário Visto", 80},
        {"DATA_VISTO", "Data Visto", 120},             {"USUARIO_APROVACAO", "Usuário Aprovação", 80},
        {"DATA_APROVACAO", "Data Aprovação", 120},     {"DATA_CRIACAO", "Data Criação", 120},
    };
    for (const auto &c : colunas)
        DBGrid2->AddColumn(S(c.campo), S(c.titulo), c.largura);
    b_del_instrucao = new SpeedButton(TabSheet5, QStringLiteral("b_del_instrucao"), S("Exclui"));
    b_add_instrucao = new SpeedButton(TabSheet5, QStringLiteral("b_add_instrucao"), S("Adiciona"));
    b_mod_Instrucao = new SpeedButton(TabSheet5, QStringLiteral("b_mod_Instrucao"), S("Modifica"));
    auto *botoes = new Panel(TabSheet5, QStringLiteral("PanelInstrucaoBotoes"));
    for (SpeedButton *b : {b_del_instrucao, b_add_instrucao, b_mod_Instrucao})
        botoes->AddRow(b);
    TabSheet5->AddRow(Linha(TabSheet5, {DBGrid2, botoes}));

    PopupMenuInstrucao = new PopupMenu(this, QStringLiteral("PopupMenuInstrucao"));
    // The menu entries and their shortcuts press the buttons rather than call the handlers, so
    // they obey the same enabled state.
    AdicionaInstrucao1 = PopupMenuInstrucao->Add(QStringLiteral("AdicionaInstrucao1"), S("Adiciona"),
                                                 QKeySequence(Qt::Key_Insert), clicaSeLigado(b_add_instrucao));
    ExcluiInstrucao1 = PopupMenuInstrucao->Add(QStringLiteral("ExcluiInstrucao1"), S("Exclui"),
                                               QKeySequence(Qt::CTRL | Qt::Key_Delete), clicaSeLigado(b_del_instrucao));
    MenuDaGrade(this, PopupMenuInstrucao, DBGrid2);

    b_add_instrucao->OnClick = [this](QObject *s) { b_add_instrucaoClick(s); };
    b_mod_Instrucao->OnClick = [this](QObject *s) { b_mod_InstrucaoClick(s); };
    b_del_instrucao->OnClick = [this](QObject *s) { b_del_instrucaoClick(s); };
    DBGrid2->OnDblClick = [this](QObject *s) { DBGrid2DblClick(s); };
    DBGrid2->OnTitleClick = [this](DBGridColumn *c) { OrdenaGridPorColuna(DBGrid2, c); };
}

// The handler checks the button at the moment it is used, not when the menu is built: Ctrl+Delete
// on a line that may not be deleted does nothing. It holds the button's pointer, so the button
// must live as long as the menu entry.
NotifyEvent TF_Titulo_Receber_Novo_Detalhe::clicaSeLigado(SpeedButton *Botao)
{
    return [Botao](QObject *) {
        if (Botao->isEnabled())
            Botao->Click();
    };
}

// Must run whenever the title's key changes: the parameter is set while the query is closed, and
// reopening also refreshes the buttons.
void TF_Titulo_Receber_Novo_Detalhe::AbreInstrucoes()
{
    Q_Instrucao->Close();
    Q_Instrucao->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    Q_Instrucao->Open();
}

// --- Locks that follow the instructions ------------------------------------------------------------

bool TF_Titulo_Receber_Novo_Detalhe::PossuiInstrucaoAlteracao(const QString &Campo) const
{
    return ValorSQL(TituloReceberDetalheSQL::InstrucaoModifica, {{"chave", campo("CHAVE").Value()}, {"campo", Campo}})
               .toInt() > 0;
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaEmpresaLocal(bool Habilita)
{
    HabilitaEdicaoCampo(DBEdit_EmpresaLocal, Habilita);
    DBEdit_EmpresaLocal->setEnabled(Habilita);
    b_Local->setEnabled(Habilita);
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaDesconto(bool Habilita)
{
    HabilitaEdicaoCampo(DBEdit_Desconto, Habilita);
    DBEdit_Desconto->setEnabled(Habilita);
    HabilitaEdicaoCampo(DBEdit_DataDesconto, Habilita);
    DBEdit_DataDesconto->setEnabled(Habilita);
}

// Sets each lock both ways from the current instructions, so adding one of kind "L" disables the
// local company and deleting the last such one enables it again. Callers run it after either
// change.
void TF_Titulo_Receber_Novo_Detalhe::AplicaTravasDeInstrucao()
{
    if (Visualizacao)
        return; // a view keeps every field read-only
    HabilitaEmpresaLocal(!PossuiInstrucaoAlteracao(S("L")));
    HabilitaDesconto(!PossuiInstrucaoAlteracao(S("T")));
}

// The national-currency figures appear only for a title in another currency. If the configured
// national currency is 1, an index of 2 shows them, while 1 or a null index hides them.
void TF_Titulo_Receber_Novo_Detalhe::MostraCifrasMoedaNacional()
{
    const Variant indice = campo("CODIGO_INDICE").Value();
    const bool estrangeira = !indice.isNull() && indice.toDouble() != RetornaConfiguracao(S("moeda_nacional")).toDouble();
    for (DBEdit *c : CifrasMoedaNacional)
        c->setVisible(estrangeira);
}

// --- The buttons ------------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::salvaAntesDeUmaLinha(bool Sempre)
{
    if (!editando())
        return;
    if (Sempre || (!ModoDevolucao() && VerificaRegistroAlterado(MainTable)))
        Grava();
    // Saving may take the title out of edit state; it is put back so the user can go on changing
    // it.
    if (titulo().State() == DataSetState::Browse)
        titulo().Edit();
}

void TF_Titulo_Receber_Novo_Detalhe::b_add_instrucaoClick(QObject *)
{
    salvaAntesDeUmaLinha(false);
    // Set before the dialog opens, because the commit happens while the dialog is running. All
    // three line actions set it again, so none depends on which one ran before.
    F_Instrucao->OnCommit = [this](int) { AtualizaTituloReceber(); };
    F_Instrucao->NovoRegistro(Q_Instrucao);
    // An instruction that leaves nothing to receive: the list searches again on closing.
    if (!campo("VALOR_ATUALIZADO").IsNull() && campo("VALOR_ATUALIZADO").AsCurrency() == Currency())
        gerou_abatimento_integral = 1;
    // The new instruction may be one that locks the local company or the discount, so the locks
    // are worked out again. The buttons follow on the next line, since the current line is now
    // another.
    AplicaTravasDeInstrucao();
    Q_InstrucaoAfterScroll(*Q_Instrucao);
    if (titulo().State() == DataSetState::Browse)
        titulo().Edit();
}

void TF_Titulo_Receber_Novo_Detalhe::b_mod_InstrucaoClick(QObject *)
{
    // Saves the title unconditionally, unlike adding a line, which skips the save when nothing has
    // changed.
    salvaAntesDeUmaLinha(true);
    F_Instrucao->OnCommit = [this](int) { AtualizaTituloReceber(); };
    F_Instrucao->AlteraRegistro(Q_Instrucao);
    // Only the button states are redone, not the field locks: a change writes just the
    // observation, so the instruction's kind stays the same.
    Q_InstrucaoAfterScroll(*Q_Instrucao);
    if (titulo().State() == DataSetState::Browse)
        titulo().Edit();
}

void TF_Titulo_Receber_Novo_Detalhe::b_del_instrucaoClick(QObject *)
{
    if (Q_Instrucao->IsEmpty())
        return;
    // The user's permission for this kind is checked before the deletion starts; the check on the
    // line itself comes later, in Q_InstrucaoBeforeDelete.
    if (const auto r = Abas::PermissaoExcluirInstrucao(Q_Instrucao->FieldByName(S("CODIGO_INSTRUCAO_COBRANCA")).Value(),
                                                       RetornaUsuario()))
        recusaLinha(*r);
    F_Instrucao->OnCommit = [this](int) { AtualizaTituloReceber(); };
    F_Instrucao->ExcluiRegistro(Q_Instrucao);
    // A deleted instruction may have been the one holding a lock, so the fields can become
    // editable again here.
    AplicaTravasDeInstrucao();
    Q_InstrucaoAfterScroll(*Q_Instrucao);
    if (titulo().State() == DataSetState::Browse)
        titulo().Edit();
}

void TF_Titulo_Receber_Novo_Detalhe::DBGrid2DblClick(QObject *)
{
    // Without an observation there is nothing to view, so the double click is ignored.
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty() || vazio(Q_Instrucao->FieldByName(S("OBSERVACAO"))))
        return;
    auto *v = Form::CreateForm<TF_Titulo_Receber_Novo_Observacao_Instrucao>(this);
    v->DBMemo1->SetReadOnly(true);
    // The window is freed on both paths, and an error raised while it is open still reaches the
    // caller.
    try {
        v->ShowModal();
    } catch (...) {
        v->Free();
        throw;
    }
    v->Free();
}

// --- The dataset's rules ----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterScroll(DataSet &D)
{
    // Describes the current line for the rules that enable the buttons. With no line, Existe is
    // false and the other members keep their defaults, so no field of an empty dataset is read.
    Abas::LinhaInstrucao l;
    l.Existe = D.Active() && !D.IsEmpty();
    if (l.Existe) {
        l.Remetida = !vazio(D.FieldByName(S("NUMERO_REMESSA")));
        l.Retornada = !vazio(D.FieldByName(S("SEQUENCIAL_RETORNO")));
        l.NecessitaAprovacao = D.FieldByName(S("NECESSITA_APROVACAO")).AsInteger() == 1;
        l.SituacaoAprovacao = D.FieldByName(S("SITUACAO_APROVACAO")).AsString();
    }
    // SemExclusaoInstrucao overrides the line's own state: while it is set, deletion is off
    // whatever the rule says. The button and the menu entry get the same answer so that they never
    // disagree.
    const bool exclui = !SemExclusaoInstrucao && Abas::PodeExcluirInstrucao(l);
    b_del_instrucao->SetEnabled(exclui);
    ExcluiInstrucao1->SetEnabled(exclui);
    b_mod_Instrucao->SetEnabled(
        Abas::PodeModificarInstrucao(l, RetornaConfiguracao(S("aprovacao_pagamento")).toInt()));
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterInsert(DataSet &D)
{
    // Read once, so the line's date and its creation date are identical at this point; the dialog
    // may still replace the first.
    const DateTime agora = RetornaDataHoraServidor();
    D.FieldByName(S("SEQUENCIAL_INSTRUCAO_RECEBER"))
        .SetAsFloat(RetornaProximoSequencial(S("KAVRO_FIN.SQ_INSTRUCAO_TITULO")));
    D.FieldByName(S("SEQUENCIAL_TITULO_RECEBER")).SetValue(campo("CHAVE").Value());
    D.FieldByName(S("USUARIO")).SetAsInteger(RetornaCodigoUsuario());
    D.FieldByName(S("USERNAME")).SetAsString(RetornaUsuario().trimmed());
    D.FieldByName(S("DATA")).SetAsDateTime(agora);
    D.FieldByName(S("DATA_CRIACAO")).SetAsDateTime(agora);
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforePost(DataSet &D)
{
    const Variant codigo = D.FieldByName(S("CODIGO_INSTRUCAO_COBRANCA")).Value();
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) {
        // The result is dereferenced without a test, so the check has to keep returning a refusal
        // for an empty code. This case is handled apart from the other refusals so that the focus
        // can go back to the code field.
        TituloReceberRegras::MostraRecusa(*Abas::ChecaInstrucaoAntesDeGravar(codigo, RetornaUsuario()));
        if (F_Instrucao->DBEdit1->isEnabled() && F_Instrucao->DBEdit1->isVisible())
            F_Instrucao->DBEdit1->setFocus();
        throw Abort();
    }
    if (const auto r = Abas::ChecaInstrucaoAntesDeGravar(codigo, RetornaUsuario()))
        recusaLinha(*r);
    // Copies the observation to the column the grid displays, so the edited text shows without
    // reopening the query.
    D.FieldByName(S("OBSERVACAO_MOSTRAR")).SetValue(D.FieldByName(S("OBSERVACAO")).Value());
    // A line tied to such a record may not be posted from here, whichever field was changed.
    if (!vazio(D.FieldByName(S("ID_BOLETIM_OCORRENCIA_DEV"))))
        recusaLinha({Abas::MensagemInstrucaoDevolucao(), MsgDlgType::Error});
    // Required only when the user could have typed it, judged by the state the dialog's code field
    // left behind. A kind with no complement or of type "V" passes with its dot, and an existing
    // line passes because the field is disabled.
    if (F_Instrucao->DBEdit2->isEnabled() && !F_Instrucao->DBEdit2->isReadOnly() && vazio(D.FieldByName(S("COMPLEMENTO"))))
        recusaLinha({S("É necessário preencher o complemento para esta instrução! Por Favor verifique! ."), MsgDlgType::Error});
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterPost(DataSet &) { MostraCifrasMoedaNacional(); }

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforeDelete(DataSet &D)
{
    // Runs inside the deletion begun by b_del_instrucaoClick; a refusal throws Abort, so the line
    // stays in the dataset.
    if (const auto r = Abas::ChecaExclusaoInstrucao(D.FieldByName(S("SEQUENCIAL_INSTRUCAO_RECEBER")).Value(),
                                                    D.FieldByName(S("ID_BOLETIM_OCORRENCIA_DEV")).Value()))
        recusaLinha(*r);
}
