// The tabs of the receivable detail window around the title besides its
// instructions: the cooperative's observation lines (edited in the grid and
// saved with the title), the collection comments (written in the follow-up
// window, each at once), the "Boleto" tab's buttons, the "Negociação" flag,
// and what a change of tab refreshes.

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/RegistroSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_EntryGrid.h"
#include "platform/ui/DBGrid.h"
#include "receivables/TituloReceberAbasRegras.h"
#include "receivables/U_Acompanhamento_Titulo_Receber.h"

using namespace Construtores;
namespace Abas = TituloReceberAbas;

namespace {

// Turns the UTF-8 literals of this source into QString, so accented captions such as "Série" reach
// the screen intact.
QString S(const char *t) { return QString::fromUtf8(t); }

// Blank text counts as empty as well as null: a field holding only spaces gives true.
bool vazio(const Field &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

const TabelaGravada &TabelaObservacao()
{
    // The second name of a pair is the parameter the value is taken from. The query in Observacoes
    // returns OBSERVACAO1 as DIA, so the column is written from :DIA; SEQUENCIAL_TITULO_RECEBER
    // keeps its own name in the query and needs no pair. An alias changed there has to be changed
    // here too.
    static const TabelaGravada t{"KAVRO_FIN.TITULO_RECEBER_OBSERVACAO",
                                 {"ID_TITULO_RECEBER_OBSERVACAO"},
                                 {{"SEQUENCIAL_TITULO_RECEBER"},
                                  {"OBSERVACAO1", ":DIA"},
                                  {"OBSERVACAO2", ":N_NOTA"},
                                  {"OBSERVACAO3", ":SERIE"},
                                  {"OBSERVACAO4", ":VALOR"}}};
    return t;
}

// The comment is read and written whole; the grid shows its first 200 characters.
const TabelaGravada &TabelaComentario()
{
    // COMENTARIO_GRADE is left out on purpose: the query derives it from COMENTARIO, and the table
    // has no place to write it.
    static const TabelaGravada t{"KAVRO_FIN.COMENTARIO_TITULO_RECEBER",
                                 {"ID_COMENTARIO_TITULO_RECEBER"},
                                 {{"SEQUENCIAL_TITULO_RECEBER"},
                                  {"DATA_OCORRENCIA"},
                                  {"COMENTARIO"},
                                  {"DATA_PROX_OCORRENCIA"},
                                  {"USUARIO"},
                                  {"ID_OCORRENCIA_TITULO_RECEBER"},
                                  {"SEQUENCIAL_CHEQUE_PRE"}}};
    return t;
}

// The aliases are the field names used by the grid columns, by the event handlers and by the
// parameters in TabelaObservacao. Ordering by the key keeps the lines in the order their sequence
// numbers were drawn.
const char *const Observacoes = R"(SELECT O.ID_TITULO_RECEBER_OBSERVACAO,
       O.SEQUENCIAL_TITULO_RECEBER,
       O.OBSERVACAO1 DIA,
       O.OBSERVACAO2 N_NOTA,
       O.OBSERVACAO3 SERIE,
       O.OBSERVACAO4 VALOR
  FROM KAVRO_FIN.TITULO_RECEBER_OBSERVACAO O
 WHERE O.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL
 ORDER BY O.ID_TITULO_RECEBER_OBSERVACAO)";

// Newest comment first; two with the same date and time are ordered by the higher key, so the
// order stays the same on each reopening.
const char *const Comentarios = R"(SELECT C.DATA_OCORRENCIA,
       C.COMENTARIO,
       SUBSTR(C.COMENTARIO, 1, 200) COMENTARIO_GRADE,
       C.DATA_PROX_OCORRENCIA,
       C.USUARIO,
       C.ID_COMENTARIO_TITULO_RECEBER,
       C.SEQUENCIAL_TITULO_RECEBER,
       C.ID_OCORRENCIA_TITULO_RECEBER,
       C.SEQUENCIAL_CHEQUE_PRE
  FROM KAVRO_FIN.COMENTARIO_TITULO_RECEBER C
 WHERE C.SEQUENCIAL_TITULO_RECEBER = :chave
 ORDER BY C.DATA_OCORRENCIA DESC, C.ID_COMENTARIO_TITULO_RECEBER DESC)";

// Without a Dica the button gets an empty hint. Nome matters beyond this call, because the grid
// menus build their item names from it.
SpeedButton *Botao(Panel *Pai, const char *Nome, const char *Legenda, const char *Dica = nullptr)
{
    return new SpeedButton(Pai, S(Nome), S(Legenda), Dica ? S(Dica) : QString());
}

} // namespace

// Builds the tabs once and leaves both queries closed: the title's key is bound only when they are
// opened, by PageControl1Change or by the add buttons. The handlers set here fill in keys and
// derived fields, so code that inserts through these queries needs no key logic of its own.
void TF_Titulo_Receber_Novo_Detalhe::montaAbas()
{
    // Gives a grid a popup menu that mirrors its buttons, so the buttons must exist before this is
    // called. The item for b_add_observacao, for instance, is named b_add_observacaoMenu and
    // carries the same caption.
    const auto menu = [&](const char *nome, DBGrid *grade, std::initializer_list<SpeedButton *> botoes) {
        auto *m = new PopupMenu(this, S(nome));
        for (SpeedButton *b : botoes)
            m->Add(b->objectName() + QStringLiteral("Menu"), b->Caption(), {}, clicaSeLigado(b));
        MenuDaGrade(this, m, grade);
    };

    // --- "Observações" ---
    Q_Observacao = new Query(QStringLiteral("Data_Base"), this);
    Q_Observacao->setObjectName(QStringLiteral("Q_Observacao"));
    Q_Observacao->SQL.SetText(S(Observacoes));
    // The insert, update and delete commands come from the table map, since the query's aliased
    // columns are not the table's own names.
    ComandosDaTabela(TabelaObservacao()).Aplica(UpdateObservacao);
    Q_Observacao->SetUpdateObject(&UpdateObservacao);
    // Posted lines stay in the cache until ApplyUpdates, which is what lets them wait for the save
    // of the title.
    Q_Observacao->SetCachedUpdates(true);
    // Set again at each opening. A value of 1234.5 appears with grouped thousands and two
    // decimals.
    Q_Observacao->AfterOpen += [](DataSet &d) { d.FieldByName(S("VALOR")).SetDisplayFormat(S("##,###,##0.00")); };
    // The key is drawn from the sequence as soon as the line is started, so a line that is later
    // dropped leaves a gap in the numbering. CHAVE must already hold the title's key at this
    // point, or the line would belong to no title.
    Q_Observacao->AfterInsert += [this](DataSet &d) {
        d.FieldByName(S("ID_TITULO_RECEBER_OBSERVACAO"))
            .SetAsFloat(RetornaProximoSequencial(S("KAVRO_FIN.SQ_TITULO_RECEBER_OBSERVACAO")));
        d.FieldByName(S("SEQUENCIAL_TITULO_RECEBER")).SetValue(campo("CHAVE").Value());
    };
    // A line without day or value is dropped again.
    Q_Observacao->AfterPost += [](DataSet &d) {
        // The day is tested for blanks, the value only for null: day "5" with value 0 stays, while
        // a day of spaces with value 10 goes. Deleting from the cache is enough, as the new line
        // has not reached the database yet.
        if (vazio(d.FieldByName(S("DIA"))) || d.FieldByName(S("VALOR")).IsNull())
            d.Delete();
    };
    DBGrid_Observacao = new DBGrid(TabSheet3, QStringLiteral("DBGrid_Observacao"), Q_Observacao);
    DBGrid_Observacao->AddColumn(S("DIA"), S("Dia"), 60);
    DBGrid_Observacao->AddColumn(S("N_NOTA"), S("Nota Nº"), 100);
    DBGrid_Observacao->AddColumn(S("SERIE"), S("Série"), 60);
    DBGrid_Observacao->AddColumn(S("VALOR"), S("Valor"), 100);
    DBGrid_Observacao->OnTitleClick = [this](DBGridColumn *c) { OrdenaGridPorColuna(DBGrid_Observacao, c); };
    auto *botoesObservacao = new Panel(TabSheet3, QStringLiteral("PanelObservacaoBotoes"));
    b_add_observacao = Botao(botoesObservacao, "b_add_observacao", "Adiciona");
    b_mod_observacao = Botao(botoesObservacao, "b_mod_observacao", "Modifica");
    b_del_observacao = Botao(botoesObservacao, "b_del_observacao", "Exclui");
    for (SpeedButton *b : {b_add_observacao, b_mod_observacao, b_del_observacao})
        botoesObservacao->AddRow(b);
    TabSheet3->AddRow(Linha(TabSheet3, {DBGrid_Observacao, botoesObservacao}));
    menu("PopupMenuObservacao", DBGrid_Observacao, {b_add_observacao, b_mod_observacao, b_del_observacao});
    b_add_observacao->OnClick = [this](QObject *s) { b_add_observacaoClick(s); };
    b_mod_observacao->OnClick = [this](QObject *s) { b_mod_observacaoClick(s); };
    b_del_observacao->OnClick = [this](QObject *s) { b_del_observacaoClick(s); };

    // --- "Comentários" ---
    Q_Comentario = new Query(QStringLiteral("Data_Base"), this);
    Q_Comentario->setObjectName(QStringLiteral("Q_Comentario"));
    Q_Comentario->SQL.SetText(S(Comentarios));
    ComandosDaTabela(TabelaComentario()).Aplica(UpdateComentario);
    Q_Comentario->SetUpdateObject(&UpdateComentario);
    Q_Comentario->SetCachedUpdates(true);
    // Stamps the author and the moment of creation. USUARIO is stored trimmed and is later
    // compared with the current user to decide who may change or delete the comment.
    Q_Comentario->AfterInsert += [this](DataSet &d) {
        d.FieldByName(S("ID_COMENTARIO_TITULO_RECEBER"))
            .SetAsFloat(RetornaProximoSequencial(S("KAVRO_FIN.SQ_COMENTARIO_TITULO_RECEBER")));
        d.FieldByName(S("DATA_OCORRENCIA")).SetAsDateTime(DateTime::now());
        d.FieldByName(S("USUARIO")).SetAsString(RetornaUsuario().trimmed());
        d.FieldByName(S("SEQUENCIAL_TITULO_RECEBER")).SetValue(campo("CHAVE").Value());
    };
    // Repeats in memory what SUBSTR does in the query, so a new or changed comment shows in the
    // grid without reopening it: of 250 characters the first 200 appear. It has to happen before
    // the post, while the row can still be written.
    Q_Comentario->BeforePost += [](DataSet &d) {
        const QString texto = d.FieldByName(S("COMENTARIO")).AsString();
        d.FieldByName(S("COMENTARIO_GRADE")).SetAsString(texto.left(200));
    };
    DBGrid_Comentario = new DBGrid(TabSheet6, QStringLiteral("DBGrid_Comentario"), Q_Comentario);
    // Text is changed only through F_Acompanhamento, which keeps the check on the author in
    // b_mod_comentarioClick from being passed by typing in the grid.
    DBGrid_Comentario->SetReadOnly(true);
    DBGrid_Comentario->setToolTip(S("Duplo clique para visualizar o comentário"));
    DBGrid_Comentario->AddColumn(S("DATA_OCORRENCIA"), S("Data"), 110);
    DBGrid_Comentario->AddColumn(S("COMENTARIO_GRADE"), S("Comentário"), 300);
    DBGrid_Comentario->AddColumn(S("DATA_PROX_OCORRENCIA"), S("Próx. Acompanhamento"), 110);
    DBGrid_Comentario->AddColumn(S("USUARIO"), S("Usuário"), 80);
    auto *botoesComentario = new Panel(TabSheet6, QStringLiteral("PanelComentarioBotoes"));
    b_add_comentario = Botao(botoesComentario, "b_add_comentario", "Adiciona");
    b_mod_comentario = Botao(botoesComentario, "b_mod_comentario", "Modifica",
                             "O comentário só poderá ser alterado pelo mesmo usuário que criou.");
    b_del_comentario = Botao(botoesComentario, "b_del_comentario", "Exclui",
                             "A exclusão só será possível caso os paramêtros de venda estejam configurados.");
    for (SpeedButton *b : {b_add_comentario, b_mod_comentario, b_del_comentario})
        botoesComentario->AddRow(b);
    TabSheet6->AddRow(Linha(TabSheet6, {DBGrid_Comentario, botoesComentario}));
    menu("PopupMenuComentario", DBGrid_Comentario, {b_add_comentario, b_mod_comentario, b_del_comentario});
    b_add_comentario->OnClick = [this](QObject *s) { b_add_comentarioClick(s); };
    b_mod_comentario->OnClick = [this](QObject *s) { b_mod_comentarioClick(s); };
    b_del_comentario->OnClick = [this](QObject *s) { b_del_comentarioClick(s); };
    DBGrid_Comentario->OnDblClick = [this](QObject *s) {
        if (Q_Comentario->Active() && !Q_Comentario->IsEmpty())
            b_mod_comentarioClick(s);
    };

    // --- "Boleto": the buttons of the boleto actions ---
    PanelBoleto = new Panel(TabBoleto, QStringLiteral("PanelBoleto"));
    // The order is part of the contract: PageControl1Change switches positions 0 and 1 back on for
    // an authorised title, and front() below is taken as "Visualiza". Put new buttons at the end.
    BotoesBoleto = {Botao(PanelBoleto, "btnVisualizaBoleto", "Visualiza"), Botao(PanelBoleto, "btnEnvia", "Envia"),
                    Botao(PanelBoleto, "btnNovoBoleto", "Atualizar"), Botao(PanelBoleto, "btnSubstituirBoleto", "Substituir"),
                    Botao(PanelBoleto, "btnComplementar", "Complementar")};
    PanelBoleto->AddRow(Linha(PanelBoleto, {BotoesBoleto.begin(), BotoesBoleto.end()}));
    MarcaSoLeitura(BotoesBoleto.front()); // "Visualiza" shows the boleto in a view too
    TabBoleto->AddRow(PanelBoleto);

    // --- "Negociação" ---
    cbRetornadoCarteira = new CheckBox(TabSheet4, QStringLiteral("cbRetornadoCarteira"),
                                       S("Título retornado para a Carteira de Cobrança"));
    // Display only; the state is read from the title when its tab is shown.
    cbRetornadoCarteira->setEnabled(false);
    TabSheet4->AddRow(cbRetornadoCarteira);

    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };
}

// --- Change of tab ----------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change(QObject *)
{
    // A change of tab that arrives before MainTable is set has no title to read from.
    if (!MainTable)
        return;
    TabSheet *aba = PageControl1->ActivePage();
    // Runs at each change, whichever tab is entered, and before AbreComissaoTransferida may open
    // that tab again.
    RecolheComissaoTransferida();
    // Queried anew at each visit, so comments stored meanwhile from elsewhere appear.
    if (aba == TabSheet6)
        AbreComentarios();
    if (aba == TabBoleto) {
        // Collects the facts the rule needs and leaves the decision to BotoesBoletoHabilitados;
        // its single answer is applied to all the boleto buttons alike.
        Abas::TituloBoleto b;
        b.TemEspecieCobranca = !vazio(campo("ID_ESPECIE_COBRANCA"));
        // FindField is used because the title's query may lack this column; a missing field then
        // counts as no outgoing invoice.
        const Field *nota = titulo().FindField(S("SEQUENCIAL_NOTA_SAIDA"));
        b.TemNotaSaida = nota && !vazio(*nota);
        b.CalculoFaturamento = RetornaConfiguracao(S("calculo_faturamento")).toString().trimmed();
        b.TipoEspecie = RetornaValorCampo(S("KAVRO_FIN.ESPECIE_COBRANCA"), S("TIPO"), S("ID_ESPECIE_COBRANCA"), QString(),
                                          campo("ID_ESPECIE_COBRANCA").Value())
                            .toString();
        b.Origem = campo("ORIGEM").AsString();
        const bool liga = Abas::BotoesBoletoHabilitados(b);
        for (SpeedButton *botao : BotoesBoleto)
            botao->SetEnabled(liga);
    }
    if (aba == TabConversao)
        AbreConversoes();
    if (aba == TabSerasa)
        AbreSerasa();
    if (aba == TabSheet8)
        AbreComissaoTransferida();
    if (aba == TabSheet4) {
        // Only the value 1 ticks the box; a missing column or another value clears it.
        const Field *retornado = titulo().FindField(S("RETORNADO_CARTEIRA_COBRANC"));
        cbRetornadoCarteira->SetChecked(retornado && retornado->AsInteger() == 1);
    }
    // Comes after the tab's own switching, so the instruction locks can override what was just
    // enabled. The supplier rule below follows in turn and has the last word on the boleto panel.
    AplicaTravasDeInstrucao();
    // A title authorised by the supplier's system: its boleto is only viewed and sent.
    if (const Field *autorizacao = titulo().FindField(S("SUPPLIER_CODIGO_AUTORIZACAO")); autorizacao && !vazio(*autorizacao)) {
        // The whole panel is switched off first and the two permitted buttons are switched on
        // again. Reversed, the panel call would turn them off too.
        HabilitaControles(PanelBoleto, false);
        BotoesBoleto[0]->SetEnabled(true);
        BotoesBoleto[1]->SetEnabled(true);
    }
    // A title received in full keeps no quotation of the day.
    if (editando() && !campo("VALOR_ABERTO").IsNull() && campo("VALOR_ABERTO").AsCurrency() == Currency() &&
        ResumoMostraRecebido())
        campo("COTACAO_HOJE").SetAsInteger(0);
}

// --- Observations ------------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::b_add_observacaoClick(QObject *)
{
    // A title still being inserted is saved first, so that the line has a stored title to refer
    // to; in ModoDevolucao that save is skipped. If the row is in Browse afterwards, it is put
    // back into editing so the clerk can go on.
    if (titulo().State() == DataSetState::Insert) {
        if (!ModoDevolucao())
            Grava();
        if (titulo().State() == DataSetState::Browse)
            titulo().Edit();
    }
    // Opened only when closed: a reopening would throw away lines still waiting in the cache.
    if (!Q_Observacao->Active()) {
        Q_Observacao->ParamByName(S("SEQUENCIAL")).SetValue(campo("CHAVE").Value());
        Q_Observacao->Open();
    }
    // Append sets off the AfterInsert handler, which fills the line's key and the title's key.
    Q_Observacao->Append();
    DBGrid_Observacao->setFocus();
}

void TF_Titulo_Receber_Novo_Detalhe::b_mod_observacaoClick(QObject *)
{
    // With no current line there is nothing to edit, and the click is ignored.
    if (!Q_Observacao->Active() || Q_Observacao->IsEmpty())
        return;
    Q_Observacao->Edit();
    DBGrid_Observacao->setFocus();
}

void TF_Titulo_Receber_Novo_Detalhe::b_del_observacaoClick(QObject *)
{
    if (!Q_Observacao->Active() || Q_Observacao->IsEmpty())
        return;
    Q_Observacao->Delete();
    // Unlike an added line, a deletion is sent to the database right away, together with other
    // changes pending in the cache. CommitUpdates, which marks the cache as written, is left out
    // in ModoDevolucao.
    Q_Observacao->ApplyUpdates();
    if (!ModoDevolucao())
        Q_Observacao->CommitUpdates();
}

// --- Comments ----------------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::AbreComentarios()
{
    // Closing first makes the new key take effect and fetches fresh rows. Nothing is lost, since
    // comments are stored one by one and do not wait for the title's save.
    Q_Comentario->Close();
    Q_Comentario->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    Q_Comentario->Open();
}

void TF_Titulo_Receber_Novo_Detalhe::b_add_comentarioClick(QObject *)
{
    if (!Q_Comentario->Active())
        AbreComentarios();
    // The follow-up window works on this very query, so the handlers set in montaAbas apply to the
    // rows it adds and posts.
    F_Acompanhamento->NovoRegistro(Q_Comentario);
}

void TF_Titulo_Receber_Novo_Detalhe::b_mod_comentarioClick(QObject *)
{
    if (!Q_Comentario->Active() || Q_Comentario->IsEmpty())
        return;
    // The comparison is between the comment's stored author and the user logged in now; on refusal
    // the window is not opened and the row stays as it was.
    if (!Abas::PodeAlterarComentario(Q_Comentario->FieldByName(S("USUARIO")).AsString(), RetornaUsuario())) {
        Dialogs::MessageBox(S("Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!"),
                            S("Mensagem do Sistema"), MsgDlgType::Information, mbOK);
        return;
    }
    F_Acompanhamento->AlteraRegistro(Q_Comentario);
}

void TF_Titulo_Receber_Novo_Detalhe::b_del_comentarioClick(QObject *)
{
    if (!Q_Comentario->Active() || Q_Comentario->IsEmpty())
        return;
    // Deleting has a rule of its own, which also depends on the title's company: being the author
    // settles changing, but here the company's code is passed along too.
    if (!Abas::PodeExcluirComentario(campo("CODIGO_EMPRESA").Value(), Q_Comentario->FieldByName(S("USUARIO")).AsString(),
                                     RetornaUsuario())) {
        Dialogs::MessageBox(S("Não foi possível excluir o comentário. Por favor, verifique os parametros de \"Crédito e "
                              "Cobrança\" nos Parâmetros de Vendas!"),
                            S("Mensagem do Sistema"), MsgDlgType::Information, mbOK);
        return;
    }
    F_Acompanhamento->ExcluiRegistro(Q_Comentario);
}
