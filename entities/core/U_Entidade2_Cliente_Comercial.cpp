/*
 * Fills and checks the customer window's commercial tab: customer type, attendance type, the
 * members listed in Membros, the Bandejado choice and the derived sales channel. A search button
 * writes the picked code into qryCliente and then runs that edit's exit handler, so picked and
 * typed codes take the same path of look-up, description and refusal. The customer type and
 * attendance type exits also push values into other fields, and both can recompute the channel.
 * Abre has to run when a customer is loaded, because those two exits compare against the old
 * values it records. A customer type that uses the standard price table also makes the database
 * replace the customer's tables.
 */
#include "entities/core/U_Entidade2_Cliente_Comercial.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/U_Entidade2_Cliente_Tabelas.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

constexpr int Contendo = 3;

// One row drives a member's edit, button, search and exit check, so a new member of this kind
// needs only a row here. Metragem and Funcionários have all three flags set: they need an
// attendance type, accept only codes listed in its items, and clear an empty code. Público Vendas
// has none of them.
const std::vector<MembroComercial> Membros{
    {"edtTamanho", "btnTamanho", "Tamanho", "ID_CLIENTE_TAMANHO", "DESCRICAO_CLIENTE_TAMANHO", "KAVRO_FIN.CLIENTE_TAMANHO",
     "DESCRICAO", "Tamanho Cliente não Cadastrado!", false, false, true},
    {"edtMetragem", "btnMetragem", "Metragem", "ID_CLIENTE_METRAGEM", "DESCRICAO_CLIENTE_METRAGEM", "KAVRO_FIN.CLIENTE_METRAGEM",
     "DESCRICAO", "Metragem Cliente não Cadastrada para este Tipo de Atendimento!", true, true, true},
    {"edtFuncionarios", "btnFuncionarios", "Funcionários", "ID_CLIENTE_FUNCIONARIOS", "DESCRICAO_CLIENTE_FUNCIONARIO",
     "KAVRO_FIN.CLIENTE_FUNCIONARIOS", "DESCRICAO", "Funcionário Cliente não Cadastrado!", true, true, true},
    {"edtNivel", "btnNivel", "Nível", "ID_CLIENTE_NIVEIS", "NIVEL", "KAVRO_FIN.CLIENTE_NIVEIS", "NIVEL",
     "Níveis Cliente não Cadastrado!", true, false, true},
    {"edtPublico", "btnPublico", "Público Vendas", "ID_PUBLICO_VENDAS", "DESCRICAO_PUBLICO_VENDAS", "KAVRO_VEN.PUBLICO_VENDAS",
     "DESCRICAO", "Publico Vendas não Cadastrado!", false, false, false},
};

// Gives null for a column outside Membros, which includes the customer type and attendance type;
// these two have their own branches in PesquisaMembro and their own exits.
const MembroComercial *membroDaColuna(const QString &Coluna)
{
    for (const MembroComercial &m : Membros)
        if (Coluna == QLatin1String(m.Coluna))
            return &m;
    return nullptr;
}

// A code of the row as a number (0: none).
double numero(const Field &F)
{
    bool ok = false;
    // Empty text, "0" and text that is not a number all end as 0, so callers treat them alike as
    // no code. The conversion expects a decimal point, so "1,5" also gives 0.
    const double v = F.AsString().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The id column of a table is the member's code column (fixed names only).
QString candidatos(const MembroComercial &M, double Atendimento)
{
    // Names cannot be bound as parameters, so they are pasted into the text; they must come from
    // Membros and never from user input.
    QString sql = QStringLiteral("SELECT /*PRG#4358*/ T.%1 \"Código\", T.%2 \"Descrição\" FROM %3 T")
                      .arg(QLatin1String(M.Coluna), QLatin1String(M.CampoDescricao), QLatin1String(M.Tabela));
    // The list offers only codes that some item of the attendance type uses. For Metragem and
    // attendance type 4 the filter reads I.ID_CLIENTE_METRAGEM = T.ID_CLIENTE_METRAGEM AND
    // I.ID_TIPO_ATENDIMENTO = 4. SaiDoMembro applies the same condition to typed codes, so the two
    // must change together.
    if (M.RestritoAoAtendimento)
        sql += QStringLiteral(" WHERE EXISTS (SELECT 1 FROM KAVRO_VEN.TIPO_ATENDIMENTO_ITEM I WHERE I.%1 = T.%1 "
                              "AND I.ID_TIPO_ATENDIMENTO = %2)")
                   .arg(QLatin1String(M.Coluna))
                   .arg(qint64(Atendimento));
    return sql + QStringLiteral(" ORDER BY T.%1").arg(QLatin1String(M.Coluna));
}

// A channel set for the pair of customer type and attendance type wins over the type's own
// channel. The left join keeps the type when no pair matches, as with an attendance type of 0, and
// COALESCE then falls back to TC. If neither names a channel, the inner join leaves no row.
const char *const CanalVendas = R"(SELECT /*PRG#4358*/ CV.ID_CANAL_VENDAS, CV.DESCRICAO
  FROM KAVRO_FIN.TIPO_CLIENTE TC
  LEFT JOIN KAVRO_FIN.TIPO_CLIENTE_CANAL TCC ON TCC.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE
                                            AND TCC.ID_TIPO_ATENDIMENTO = CAST(:ID_TIPO_ATENDIMENTO AS NUMERIC)
  JOIN KAVRO_VEN.CANAL_VENDAS CV ON CV.ID_CANAL_VENDAS = COALESCE(TCC.ID_CANAL_VENDAS, TC.ID_CANAL_VENDAS)
 WHERE TC.CODIGO_TIPO_CLIENTE = CAST(:CODIGO_TIPO_CLIENTE AS NUMERIC))";

// Never returns: the Abort leaves the calling handler at once, so whatever the caller must store
// or clear has to be done before the call. Campo may be null, and a hidden or disabled control is
// not focused.
[[noreturn]] void recusa(QWidget *Campo, const char *Aviso)
{
    Dialogs::MessageDlg(QString::fromUtf8(Aviso), MsgDlgType::Warning, mbOK);
    if (Campo && Campo->isEnabled() && Campo->isVisible())
        FocaControle(Campo);
    throw Abort();
}

} // namespace

// Hands out the same vector whose elements the exit handlers refer to, not a copy.
const std::vector<MembroComercial> &MembrosComerciais()
{
    return Membros;
}

void CriaInformacoesComerciaisCliente(TF_Entidade2_Cliente &Janela)
{
    new InformacoesComerciaisCliente(Janela);
}

InformacoesComerciaisCliente::InformacoesComerciaisCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("InformacoesComerciaisCliente"));
    TabSheet *ts = Janela.Aba(AbaCliente::InformacoesComerciais);
    // The click handler keeps the coluna pointer itself, not a copy of the text, so callers must
    // pass string literals or the strings of Membros, which outlive the window.
    const auto membro = [&](const char *edit, const char *botao, const char *rotulo, const char *coluna, const char *descricao) {
        DBEdit *e = Codigo(ts, QLatin1String(edit), QString::fromUtf8(rotulo), QLatin1String(coluna), QLatin1String(descricao));
        SpeedButton *b = BotaoDePesquisa(e);
        b->setObjectName(QLatin1String(botao));
        b->OnClick = [this, coluna](QObject *) { PesquisaMembro(QLatin1String(coluna)); };
        return e;
    };
    edtTipoCliente = membro("edtTipoCliente", "btnTipoCliente", "Tipo Cliente", "CODIGO_TIPO_CLIENTE", "DESCRICAO_TIPO_CLIENTE");
    btnTipoCliente = BotaoDaColuna(QStringLiteral("CODIGO_TIPO_CLIENTE"));
    edtTipoCliente->OnExit = [this](QObject *s) { edtTipoClienteExit(s); };
    edtTipoAtendimento = membro("edtTipoAtendimento", "btnTipoAtendimento", "Tipo Atendimento", "ID_TIPO_ATENDIMENTO",
                                "DESCRICAO_TIPO_ATENDIMENTO");
    btnTipoAtendimento = BotaoDaColuna(QStringLiteral("ID_TIPO_ATENDIMENTO"));
    edtTipoAtendimento->OnExit = [this](QObject *s) { edtTipoAtendimentoExit(s); };
    for (const MembroComercial &m : Membros) {
        DBEdit *e = membro(m.Edit, m.Botao, m.Rotulo, m.Coluna, m.ColunaDescricao);
        // The handler holds a reference to the element of Membros, which works because the vector
        // is constant and lives as long as the program; a local copy of the row would dangle.
        e->OnExit = [this, &m](QObject *) { SaiDoMembro(m); };
    }
    // Captions and stored values pair up by position: choosing "Sim" stores "1". Choosing a new
    // attendance type overwrites this field with the value of its first item.
    rgBandejado = new DBRadioGroup(ts, QStringLiteral("rgBandejado"), QStringLiteral("Bandejado"),
                                   {QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("N/A")}, nullptr,
                                   QStringLiteral("BANDEJADO"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    ts->AddRow(rgBandejado);
    edtCanalVendas = Codigo(ts, QStringLiteral("edtCanalVendas"), QStringLiteral("Canal Vendas"), QStringLiteral("ID_CANAL_VENDAS"),
                            QStringLiteral("DESCRICAO_CANAL_VENDAS"));
    // The user never types the channel; BuscaCanalVendas derives it from the customer type and the
    // attendance type.
    edtCanalVendas->SetReadOnly(true);
}

Field &InformacoesComerciaisCliente::campo(const char *Coluna) const
{
    return janela.qryCliente->FieldByName(QLatin1String(Coluna));
}

// Matches on the bound column, not on the control's name, and gives null when no edit of the tab
// shows that column.
DBEdit *InformacoesComerciaisCliente::EditDaColuna(const QString &Coluna) const
{
    for (DBEdit *e : janela.Aba(AbaCliente::InformacoesComerciais)->findChildren<DBEdit *>())
        if (e->DataField() == Coluna)
            return e;
    return nullptr;
}

SpeedButton *InformacoesComerciaisCliente::BotaoDaColuna(const QString &Coluna) const
{
    DBEdit *e = EditDaColuna(Coluna);
    return e ? janela.findChild<SpeedButton *>(e->objectName() + QStringLiteral("_Pesquisa")) : nullptr;
}

void InformacoesComerciaisCliente::Abre()
{
    const Query *c = janela.qryCliente;
    // These are the baselines for detecting a change. A customer opened with type 5 whose edit is
    // left still holding 5 causes no new look-up, so stored values are not overwritten just by
    // tabbing through. With no row the baselines are 0 and null.
    vCodigoTipoClienteOld = c->IsEmpty() ? 0 : numero(campo("CODIGO_TIPO_CLIENTE"));
    vIdTipoAtendimentoOld = c->IsEmpty() ? 0 : numero(campo("ID_TIPO_ATENDIMENTO"));
    V_SequencialTipoCliente_OLD = c->IsEmpty() ? Variant() : campo("SEQUENCIAL_TIPO_CLIENTE").Value();
    janela.V_UtilizaTabelaPrecoPadrao = !c->IsEmpty() && campo("UTILIZA_TABELA_PRECO_PADRAO").AsInteger() == 1;
    edtCanalVendas->setEnabled(false);
}

void InformacoesComerciaisCliente::PesquisaMembro(const QString &Coluna)
{
    SpeedButton *botao = BotaoDaColuna(Coluna);
    DBEdit *edit = EditDaColuna(Coluna);
    if (!botao || !botao->isEnabled())
        return;
    EditoresCliente::EmEdicao(janela.qryCliente);
    FocaControle(edit);
    QString sql;
    if (Coluna == QLatin1String("CODIGO_TIPO_CLIENTE"))
        sql = QStringLiteral("SELECT /*PRG#4358*/ CODIGO_TIPO_CLIENTE \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.TIPO_CLIENTE "
                             "ORDER BY CODIGO_TIPO_CLIENTE");
    else if (Coluna == QLatin1String("ID_TIPO_ATENDIMENTO"))
        sql = QStringLiteral("SELECT /*PRG#4358*/ ID_TIPO_ATENDIMENTO \"Código\", DESCRICAO \"Descrição\" FROM "
                             "KAVRO_VEN.TIPO_ATENDIMENTO ORDER BY ID_TIPO_ATENDIMENTO");
    else if (const MembroComercial *m = membroDaColuna(Coluna)) {
        // Refused before the search opens, since the choice of such a member makes sense only
        // under an attendance type.
        const double atendimento = numero(campo("ID_TIPO_ATENDIMENTO"));
        if (m->DoAtendimento && atendimento == 0)
            recusa(edtTipoAtendimento, "É Necessário Informar o Tipo de Atendimento!");
        sql = candidatos(*m, atendimento);
    }
    const Variant v = TF_PesquisaGlobal5->Open(sql, 1, 2, Contendo, pgWordSearch);
    // Nothing was chosen: the code stays as it was and no exit check runs.
    if (v.isNull())
        return;
    janela.qryCliente->FieldByName(Coluna).SetValue(v);
    // Setting the field from code does not count as leaving the edit, so its exit is called by
    // hand; without it the description would keep the previous code's text.
    if (edit && edit->OnExit)
        edit->OnExit(edit);
}

// Turns the member's code into its description, or refuses it. It runs on leaving the edit, after
// a search, and from edtTipoAtendimentoExit once that has changed the codes.
void InformacoesComerciaisCliente::SaiDoMembro(const MembroComercial &M)
{
    // Merely passing through the edit while the customer is not being edited must not write to the
    // row.
    if (!janela.Editando())
        return;
    Field &codigo = campo(M.Coluna);
    Field &descricao = campo(M.ColunaDescricao);
    const double id = numero(codigo);
    // An empty code is valid and just empties the description. The IsNull tests avoid writing to
    // fields that are already empty.
    if (id == 0) {
        if (M.LimpaCodigo && !codigo.IsNull())
            codigo.Clear();
        if (!descricao.IsNull())
            descricao.Clear();
        return;
    }
    const double atendimento = numero(campo("ID_TIPO_ATENDIMENTO"));
    DBEdit *edit = EditDaColuna(QLatin1String(M.Coluna));
    if (M.DoAtendimento && atendimento == 0)
        recusa(edtTipoAtendimento, "É Necessário Informar o Tipo de Atendimento!");
    QString sql = QStringLiteral("SELECT /*PRG#4358*/ T.%1 FROM %2 T WHERE T.%3 = CAST(:ID AS NUMERIC)")
                      .arg(QLatin1String(M.CampoDescricao), QLatin1String(M.Tabela), QLatin1String(M.Coluna));
    if (M.RestritoAoAtendimento)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM KAVRO_VEN.TIPO_ATENDIMENTO_ITEM I WHERE I.%1 = T.%1 "
                              "AND I.ID_TIPO_ATENDIMENTO = CAST(:ATENDIMENTO AS NUMERIC))")
                   .arg(QLatin1String(M.Coluna));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.ParamByName(QStringLiteral("ID")).SetValue(Variant(id));
    // The parameter exists in the text only when the restriction was appended, so it is bound
    // under the same condition.
    if (M.RestritoAoAtendimento)
        q.ParamByName(QStringLiteral("ATENDIMENTO")).SetValue(Variant(atendimento));
    q.Open();
    if (q.IsEmpty()) {
        // The description goes before the refusal, because recusa does not return; the rejected
        // code stays in the edit for correction.
        if (!descricao.IsNull())
            descricao.Clear();
        recusa(edit, M.Aviso);
    }
    descricao.SetValue(q.Fields(0).Value());
}

// Writes both channel fields even when no row is found, so a channel from an earlier combination
// does not linger.
void InformacoesComerciaisCliente::BuscaCanalVendas()
{
    const auto q = AbreSQL(CanalVendas, {{"ID_TIPO_ATENDIMENTO", Variant(numero(campo("ID_TIPO_ATENDIMENTO")))},
                                         {"CODIGO_TIPO_CLIENTE", Variant(numero(campo("CODIGO_TIPO_CLIENTE")))}});
    campo("ID_CANAL_VENDAS").SetValue(q->IsEmpty() ? Variant() : q->Fields(0).Value());
    campo("DESCRICAO_CANAL_VENDAS").SetValue(q->IsEmpty() ? Variant() : q->Fields(1).Value());
}

void InformacoesComerciaisCliente::edtTipoClienteExit(QObject *)
{
    EditoresCliente::EmEdicao(janela.qryCliente);
    const double codigo = numero(campo("CODIGO_TIPO_CLIENTE"));
    if (codigo == 0) {
        for (const char *c : {"DESCRICAO_TIPO_CLIENTE", "SEQUENCIAL_TIPO_CLIENTE", "CODIGO_TIPO_CLIENTE"})
            campo(c).Clear();
        // With the baseline back at 0, entering the former code again counts as a change and is
        // looked up afresh.
        vCodigoTipoClienteOld = 0;
        campo("UTILIZA_TABELA_PRECO_PADRAO").SetAsInteger(0);
        campo("ID_CANAL_VENDAS").Clear();
        campo("DESCRICAO_CANAL_VENDAS").Clear();
    } else if (codigo != vCodigoTipoClienteOld) {
        const auto t = AbreSQL("SELECT /*PRG#4358*/ DESCRICAO, DETALHE, SEQUENCIAL_TIPO_CLIENTE, "
                               "COALESCE(UTILIZA_TABELA_PRECO_PADRAO, 0) AS UTILIZA_TABELA_PRECO_PADRAO, SEQUENCIAL_TABELA_PRECO "
                               "FROM KAVRO_FIN.TIPO_CLIENTE WHERE CODIGO_TIPO_CLIENTE = CAST(:CODIGO AS NUMERIC)",
                               {{"CODIGO", Variant(codigo)}});
        // The baseline is still the old code at this point, so an unknown code is looked up and
        // refused again at the next exit.
        if (t->IsEmpty())
            recusa(edtTipoCliente, "Tipo Cliente não Cadastrado!");
        vCodigoTipoClienteOld = codigo;
        campo("DESCRICAO_TIPO_CLIENTE").SetValue(t->Fields(0).Value());
        campo("DETALHE_TIPO_CLIENTE").SetValue(t->Fields(1).Value());
        campo("SEQUENCIAL_TIPO_CLIENTE").SetValue(t->Fields(2).Value());
        campo("UTILIZA_TABELA_PRECO_PADRAO").SetValue(t->Fields(3).Value());
        campo("TIPO_CLIENTE_SEQ_TABELA_PRECO").SetValue(t->Fields(4).Value());
        // With no attendance type the channel is left to edtTipoAtendimentoExit, which looks it up
        // for an empty one too.
        if (numero(campo("ID_TIPO_ATENDIMENTO")) != 0)
            BuscaCanalVendas();
    }
    janela.V_UtilizaTabelaPrecoPadrao = campo("UTILIZA_TABELA_PRECO_PADRAO").AsInteger() == 1;
    const Variant tipo = campo("SEQUENCIAL_TIPO_CLIENTE").Value();
    // V_SequencialTipoCliente_OLD is the last type whose effect on the price tables is settled.
    // Going from 10 to 12 runs the replacement if 12 uses the standard table; otherwise 12 simply
    // becomes the new baseline. This test also runs when the code did not change, so a replacement
    // that was not carried out is tried again at the next exit.
    if (tipo != V_SequencialTipoCliente_OLD && janela.V_UtilizaTabelaPrecoPadrao)
        AtualizaTabelaPrecoTipoCliente();
    else
        V_SequencialTipoCliente_OLD = tipo;
}

// The database puts the type's standard table in place of the customer's
// tables, in the entity window's transaction (behind a savepoint); the
// customer is stored first, so it has its code.
void InformacoesComerciaisCliente::AtualizaTabelaPrecoTipoCliente()
{
    auto *tabelas = janela.findChild<TabelasPrecoCliente *>();
    // Returning here leaves the baseline untouched, so the replacement remains pending.
    if (!GravaAntesDoFilho())
        return;
    EditoresCliente::EmEdicao(janela.qryCliente);
    // The price table list is closed before the database replaces its rows and loaded again
    // afterwards. The tables part may not exist, hence the null tests.
    if (tabelas)
        tabelas->Q_TabelaPreco->Close();
    const Variant tipo = campo("SEQUENCIAL_TIPO_CLIENTE").Value();
    {
        Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
        ScopedSavepoint ponto(*db, QStringLiteral("tabela_preco_tipo_cliente"));
        AbreSQL("SELECT /*PRG#4358*/ KAVRO_FIN.PKG_TIPO_CLIENTE__ATUALIZAR_TABELA_PRECO_CLIENTE(CAST(:TIPO AS NUMERIC), "
                "CAST(:CLIENTE AS NUMERIC))",
                {{"TIPO", tipo}, {"CLIENTE", CodigoCliente()}});
        // Reached only if the call succeeded; an exception skips it and leaves the block with the
        // savepoint unreleased.
        ponto.Release();
    }
    V_SequencialTipoCliente_OLD = tipo;
    if (tabelas)
        tabelas->Abre();
}

void InformacoesComerciaisCliente::edtTipoAtendimentoExit(QObject *)
{
    EditoresCliente::EmEdicao(janela.qryCliente);
    // The three members that depend on the attendance type. Their names must be present in
    // Membros, because the result of membroDaColuna is used without a null test.
    const auto saiDosItens = [this] {
        for (const char *c : {"ID_CLIENTE_METRAGEM", "ID_CLIENTE_FUNCIONARIOS", "ID_CLIENTE_NIVEIS"})
            SaiDoMembro(*membroDaColuna(QLatin1String(c)));
    };
    const double atendimento = numero(campo("ID_TIPO_ATENDIMENTO"));
    if (atendimento == 0) {
        // The codes are emptied before saiDosItens runs, so each member takes its empty-code path
        // and clears its description instead of demanding an attendance type. This branch comes
        // before the customer type check, so the field can be emptied without one.
        for (const char *c : {"DESCRICAO_TIPO_ATENDIMENTO", "ID_CLIENTE_METRAGEM", "ID_CLIENTE_FUNCIONARIOS", "ID_CLIENTE_NIVEIS",
                              "ID_TIPO_ATENDIMENTO"})
            campo(c).Clear();
        vIdTipoAtendimentoOld = 0;
        BuscaCanalVendas();
        saiDosItens();
        return;
    }
    if (numero(campo("CODIGO_TIPO_CLIENTE")) == 0)
        recusa(edtTipoCliente, "É Necessário informar o Tipo de Cliente!");
    // Without this, tabbing through the field would replace the user's own choices with the item's
    // defaults.
    if (atendimento == vIdTipoAtendimentoOld)
        return;
    vIdTipoAtendimentoOld = atendimento;
    const Variant descricao = ValorSQL("SELECT /*PRG#4358*/ DESCRICAO FROM KAVRO_VEN.TIPO_ATENDIMENTO "
                                       "WHERE ID_TIPO_ATENDIMENTO = CAST(:ID AS NUMERIC)",
                                       {{"ID", Variant(atendimento)}});
    if (descricao.isNull())
        return;
    campo("DESCRICAO_TIPO_ATENDIMENTO").SetValue(descricao);
    // An attendance type can have several items; the one with the lowest id supplies the defaults,
    // so of items 7 and 9 it is item 7.
    const auto item = AbreSQL("SELECT /*PRG#4358*/ ID_CLIENTE_METRAGEM, ID_CLIENTE_FUNCIONARIOS, ID_CLIENTE_NIVEIS, BANDEJADO "
                              "FROM KAVRO_VEN.TIPO_ATENDIMENTO_ITEM WHERE ID_TIPO_ATENDIMENTO = CAST(:ID AS NUMERIC) "
                              "ORDER BY ID_TIPO_ATENDIMENTO_ITEM LIMIT 1",
                              {{"ID", Variant(atendimento)}});
    if (item->IsEmpty())
        recusa(edtTipoAtendimento, "Itens do Tipo de Atendimento não Cadastrado!");
    // The defaults overwrite what was chosen before, and a null in the item empties the field.
    for (const char *c : {"ID_CLIENTE_METRAGEM", "ID_CLIENTE_FUNCIONARIOS", "ID_CLIENTE_NIVEIS", "BANDEJADO"})
        campo(c).SetValue(item->FieldByName(QLatin1String(c)).Value());
    // The codes were set without their exits, so the descriptions are fetched here. A code taken
    // from the item meets the attendance restriction, since that item is itself the row the EXISTS
    // looks for.
    saiDosItens();
    BuscaCanalVendas();
}
