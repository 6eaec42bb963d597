#include "fiscaldocs/manager/DuplicatasEdoc.h"

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/matricial/ImpressaoDuplicatas.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocDocumentosSQL.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/Extenso.h"
#include "foundation/QueryHospedeira.h"
#include "foundation/U_KAVRO.h"
#include "host_api/TF_Faturamento.h"
#include "platform/db/Database.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/ui/Dialogs.h"

namespace {

// The invoices with duplicatas (the button's) and the keys the duplicata
// exports read: the invoices (Gallowmark) and their titles (Dorlevita).
constexpr int ChaveNotasDuplicata = 8;
constexpr int ChaveNotasExportacao = 0;
constexpr int ChaveTitulosExportacao = 2;

const char *const SqlTitulosDasNotas = R"(
SELECT rel.sequencial_titulo_receber
  FROM kavro_fin.relacionamento_titulo_receber rel
 WHERE rel.sequencial_nota_saida IN (SELECT numero FROM kavro.clausula_in WHERE chave = 8)
   AND rel.sequencial_titulo_receber IS NOT NULL
 ORDER BY rel.sequencial_titulo_receber
)";

Database &base()
{
    Database *b = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!b)
        throw Exception(QStringLiteral("O banco de dados Data_Base não está disponível."));
    return *b;
}

// The manager's selection as the invoicing window the duplicata exports
// read: the statement the button chose, its queries on the library's
// connection, the amount in words and the manager's matrix printer. The
// button already chose the statement, so there is no alternative one.
class FaturamentoGerenciador : public TF_Faturamento
{
public:
    explicit FaturamentoGerenciador(U_eDoc::TF_eDoc &gerenciador)
        : gerenciador_(gerenciador), duplicata_(base()), observacao_(base())
    {
    }
    TQueryHospedeiro &Q_Duplicata() override { return duplicata_; }
    QString SQLBaseDuplicata() const override { return gerenciador_.sql_impressao_duplicata; }
    QString SQLDuplicataAlternativa() const override { return {}; }
    double QuantidadeRomaneio() override { return 0; }
    TQueryHospedeiro &Q_Observacao() override { return observacao_; }
    QString ValorPorExtenso(double valor) override { return extenso_.GetExtenso(valor); }
    MatrixPrinter &Impressora() override { return gerenciador_.ImpressoraMatricial(); }

private:
    U_eDoc::TF_eDoc &gerenciador_;
    QueryHospedeira duplicata_, observacao_;
    TExtenso extenso_;
};

// The export's key filled from the invoices of key 8 (the invoices
// themselves, or their titles), cleared again however the print ends.
void comChaveDaExportacao(int chave, const std::function<void()> &imprime)
{
    struct Limpa {
        int chave;
        ~Limpa() { ExcluiClausulaIn(chave); }
    } limpa{chave};
    ExcluiClausulaIn(chave);
    if (chave == ChaveNotasExportacao) {
        const auto notas = AbreSQL("SELECT numero FROM kavro.clausula_in WHERE chave = 8 ORDER BY numero", {});
        for (notas->First(); !notas->Eof(); notas->Next())
            InsereClausulaIn(chave, notas->Fields(0).Value());
    } else {
        const auto titulos = AbreSQL(SqlTitulosDasNotas, {});
        for (titulos->First(); !titulos->Eof(); titulos->Next())
            InsereClausulaIn(chave, titulos->Fields(0).Value());
    }
    imprime();
}

void gallowmark(U_eDoc::TF_eDoc &gerenciador)
{
    FaturamentoGerenciador janela(gerenciador);
    comChaveDaExportacao(ChaveNotasExportacao, [&] { ImprimeDuplicataGallowmark(janela); });
}

void dorlevita(U_eDoc::TF_eDoc &gerenciador)
{
    FaturamentoGerenciador janela(gerenciador);
    comChaveDaExportacao(ChaveTitulosExportacao, [&] { ImprimeDuplicataDorlevita(janela); });
}

// The layout names the configuration knows for a print routine.
const QString Gallowmark = QStringLiteral("EX_EDOC_IMPRESSAO_DUPLICATA_GALLOWMARK");
const QString GallowmarkFaturamento = QStringLiteral("EX_IMPRESSAO_DUPLICATA_GALLOWMARK");
const QString Dorlevita = QStringLiteral("EX_EDOC_IMPRESSAO_DUPLICATA_DORLEVITA");

// The routine of each name.
std::map<QString, RotinaImpressaoDuplicata> &Tabela()
{
    static std::map<QString, RotinaImpressaoDuplicata> tabela = {
        {Gallowmark, gallowmark},
        {GallowmarkFaturamento, gallowmark},
        {Dorlevita, dorlevita},
    };
    return tabela;
}

} // namespace

LayoutDuplicata TipoLayoutDuplicata(const QString &layout)
{
    const QString nome = layout.trimmed().toUpper();
    if (nome.isEmpty())
        return LayoutDuplicata::Nenhum;
    if (nome == QLatin1String("PADRAO"))
        return LayoutDuplicata::Padrao;
    if (nome == Gallowmark || nome == GallowmarkFaturamento || nome == Dorlevita)
        return LayoutDuplicata::Rotina;
    return LayoutDuplicata::NaoHomologado;
}

QString MensagemLayoutNaoHomologado(const QString &layout)
{
    return QStringLiteral("Layout de Duplicata (") + layout +
           QStringLiteral(") não homologado para o eDoc! Verifique os parametros de configuração do sistema.");
}

SqlDuplicata EscolheSqlDuplicata(const QString &ramoAtividade, int marchant, const QString &distribuir,
                                 const std::function<int()> &verificaMarchant)
{
    if (ramoAtividade != QLatin1String("FRIG") && ramoAtividade != QLatin1String("SOAP"))
        return SqlDuplicata::ImpressaoDuplicata;
    if (marchant > 0 || distribuir == QLatin1String("C"))
        return SqlDuplicata::DuplicataMarchant;
    return verificaMarchant() > 0 ? SqlDuplicata::DuplicataSemTitulo : SqlDuplicata::ImpressaoDuplicataMetodoC;
}

QString TextoSqlDuplicata(SqlDuplicata sql)
{
    switch (sql) {
    case SqlDuplicata::ImpressaoDuplicata:
        return QString::fromUtf8(U_eDocDocumentosSQL::ImpressaoDuplicata);
    case SqlDuplicata::ImpressaoDuplicataMetodoC:
        return QString::fromUtf8(U_eDocDocumentosSQL::ImpressaoDuplicataMetodoC);
    case SqlDuplicata::DuplicataMarchant:
        return QString::fromUtf8(U_eDocDocumentosSQL::DuplicataMarchant);
    case SqlDuplicata::DuplicataSemTitulo:
        return QString::fromUtf8(U_eDocDocumentosSQL::DuplicataSemTitulo);
    }
    return {};
}

const std::map<QString, RotinaImpressaoDuplicata> &RotinasImpressaoDuplicata() { return Tabela(); }

void RegistraRotinaImpressaoDuplicata(const QString &nome, RotinaImpressaoDuplicata rotina)
{
    Tabela()[nome.trimmed()] = std::move(rotina);
}

void RemoveRotinaImpressaoDuplicata(const QString &nome) { Tabela().erase(nome.trimmed()); }

void ExecutaImpressaoDuplicata(const QString &layout, U_eDoc::TF_eDoc &gerenciador)
{
    try {
        const QString nome = layout.trimmed();
        const auto rotina = Tabela().find(nome);
        if (nome.isEmpty() || rotina == Tabela().end() || !rotina->second)
            throw ErroCarregandoDll(QStringLiteral("erro tratado"));
        rotina->second(gerenciador);
    } catch (const ErroCarregandoDll &) {
        Dialogs::MessageDlg(QStringLiteral("Não foi possível executar a impressão da(s) duplicata(s)!"), MsgDlgType::Error,
                            mbOK);
    }
}
