/*
 * Reads one receivable title with a single query and lays it out as a printed form, which is
 * either stored in the database as a PDF or shown in the preview window. GeraRelatorio drives both
 * paths: it opens Consulta, stops when no row comes back, and builds the report over the still
 * open query. In file mode the PDF makes a round trip through a temporary folder and its bytes go
 * to GravaAnexo. The report holds no copy of the title; its fields name columns of Consulta, so an
 * alias changed in the query must be changed in the constructor too.
 */
#include "receivables/TituloReceberRelatorio.h"

#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/reports/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

} // namespace

namespace TituloReceberRelatorio {

// The company filter makes a title of a company the user may not see look the same as a missing
// key: no row. CONCAT skips nulls, so the CASE around the optional names keeps a lone " - " from
// being printed. For a title outside the national currency, VALOR_ATUALIZADO rounds the open
// balance first and then converts it: 1000 with 400 settled, at an index value of 5, gives 600 * 5
// = 3000. A null CODIGO_INDICE fails the <> test and takes the ELSE branch.
const char *const Consulta = R"(SELECT T.SEQUENCIAL_TITULO_RECEBER CHAVE,
       T.NUMERO_TITULO,
       CONCAT('(', TO_CHAR(T.CODIGO_EMPRESA_LOCAL, 'FM00'), ') ', EL.RAZAO_SOCIAL) RAZAO_SOCIAL_EMPRESA_ORIGEM,
       CONCAT('(', TO_CHAR(T.CODIGO_EMPRESA, 'FM00'), ') ', E.RAZAO_SOCIAL) RAZAO_SOCIAL_EMPRESA,
       CONCAT(ES.CODIGO_ESPECIE, ' - ', ES.DESCRICAO) DESCRICAO_ESPECIE_TITULO,
       CONCAT(T.CODIGO_CLIENTE, ' - ', C.RAZAO_SOCIAL) RAZAO_SOCIAL_CLIENTE,
       CASE WHEN T.CODIGO_CLIENTE_EMITENTE IS NOT NULL THEN CONCAT(T.CODIGO_CLIENTE_EMITENTE, ' - ', EMI.RAZAO_SOCIAL) END RAZAO_SOCIAL_EMITENTE,
       CASE WHEN T.CODIGO_REPRESENTANTE IS NOT NULL THEN CONCAT(T.CODIGO_REPRESENTANTE, ' - ', R.RAZAO_SOCIAL) END RAZAO_SOCIAL_REPRESENTANTE,
       CONCAT(T.CODIGO_EMPENHO, ' - ', EMP.DESCRICAO) DESCRICAO_EMPENHO,
       CASE WHEN T.CODIGO_BANCO IS NOT NULL THEN CONCAT(T.CODIGO_BANCO, ' - ', B.NOME) END NOME_BANCO,
       CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CONCAT(CC.NUMERO_CONTA, ' - ', CC.NOME) END NOME_CONTA_CORRENTE,
       T.DATA_EMISSAO,
       T.DATA_VENCIMENTO_ORIGINAL,
       T.DATA_VENCIMENTO,
       I.DESCRICAO DESCRICAO_INDICE,
       T.VALOR,
       T.MULTA,
       T.MORA_DIARIA,
       T.DESCONTO,
       T.DATA_DESCONTO,
       T.ABATIMENTO,
       MN.CIFRA CIFRA_MOEDA_NACIONAL,
       CASE WHEN T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL
            THEN ROUND(T.VALOR - KAVRO_FIN.PKG_TITULO_RECEBER__VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_RECEBER,
                                                                                CAST(:HOJE AS date), T.CODIGO_INDICE), 2)
                 * KAVRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS date))
            ELSE KAVRO_FIN.PKG_TITULO_RECEBER__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER) END VALOR_ATUALIZADO,
       CONCAT(T.USUARIO_CRIACAO, ' ', TO_CHAR(T.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI:SS')) CRIACAO,
       T.OBSERVACAO,
       CONCAT('TR', T.SEQUENCIAL_TITULO_RECEBER, '_', TO_CHAR(KAVRO.SYSDATE(), 'DDMMYYYY_HH24MISS')) ARQUIVO
  FROM KAVRO_FIN.TITULO_RECEBER T
  CROSS JOIN KAVRO.CONFIG_KAVRO CFG
  LEFT JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA
  LEFT JOIN KAVRO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL
  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  LEFT JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE
  LEFT JOIN KAVRO_FIN.CLIENTE EMI ON EMI.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE
  LEFT JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
  LEFT JOIN KAVRO_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = T.CODIGO_EMPENHO
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO
  LEFT JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE
  LEFT JOIN KAVRO_FIN.INDICE MN ON MN.CODIGO_INDICE = CFG.MOEDA_NACIONAL
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE
   AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAVRO.EMPRESAS_PERMITIDAS))";

// The upsert rests on a unique key over SEQUENCIAL_TITULO_RECEBER, without which PostgreSQL
// rejects the ON CONFLICT clause. On a conflict only the name and the PDF change; the existing row
// keeps its ID_TITULO_RECEBER_ANEXO, and the sequence number drawn for the insert is lost.
void GravaAnexo(double Chave, const QString &NomeArquivo, const QByteArray &Pdf)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(R"(INSERT INTO KAVRO_FIN.TITULO_RECEBER_ANEXO
       (ID_TITULO_RECEBER_ANEXO, SEQUENCIAL_TITULO_RECEBER, NOME_RELATORIO, RELATORIO_APROVACAO)
VALUES (NEXTVAL('KAVRO_FIN.SQ_TITULO_RECEBER_ANEXO'), :chave, :nome, :relatorio)
ON CONFLICT (SEQUENCIAL_TITULO_RECEBER) DO UPDATE
   SET NOME_RELATORIO = EXCLUDED.NOME_RELATORIO,
       RELATORIO_APROVACAO = EXCLUDED.RELATORIO_APROVACAO)"));
    q.ParamByName(S("chave")).SetAsFloat(Chave);
    q.ParamByName(S("nome")).SetAsString(NomeArquivo);
    q.ParamByName(S("relatorio")).SetAsBlob(Pdf);
    q.ExecSQL();
}

void GeraRelatorio(double Chave, const DateTime &Data, int GeraArquivo)
{
    Query titulo(QStringLiteral("Data_Base"));
    titulo.SQL.SetText(S(Consulta));
    titulo.ParamByName(S("CHAVE")).SetAsFloat(Chave);
    titulo.ParamByName(S("HOJE")).SetAsDate(Data);
    titulo.Open();
    // Only mode 0 tells the user; in the other modes the call ends silently, with no attachment
    // written.
    if (titulo.IsEmpty()) {
        if (GeraArquivo == 0)
            Dialogs::MessageDlg(S("Não Existe dados para ser impresso."), MsgDlgType::Information, mbOK);
        return;
    }
    // The report reads from titulo by reference, so the query must be declared first and stay open
    // until the report is destroyed.
    TR_Titulo_Receber_Manual relatorio(titulo);
    if (GeraArquivo == 1) {
        // A folder of its own, so two reports at once never share a file; it goes with its file.
        QTemporaryDir pasta(RetornaDiretorioTemporario() + QStringLiteral("valtrino-relatorio-XXXXXX"));
        if (!pasta.isValid())
            throw Exception(S("Não foi possível criar a pasta temporária do relatório: ") + pasta.errorString());
        // This name, stamped with the database's clock, serves both as the file on disk and as
        // NOME_RELATORIO in the attachment.
        const QString nome = titulo.FieldByName(S("ARQUIVO")).AsString() + QStringLiteral(".PDF");
        const QString caminho = pasta.filePath(nome);
        relatorio.exportPdf(caminho);
        // Declared after pasta, so the file is closed before the folder is removed, also when an
        // exception leaves the block. Opening it is also where a PDF that was not written is
        // noticed.
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw Exception(S("Não foi possível ler o relatório gerado: ") + arquivo.errorString());
        GravaAnexo(Chave, nome, arquivo.readAll());
        return;
    }
    TF_Preview *preview = Form::CreateForm<TF_Preview>(nullptr);
    try {
        preview->Execute(&relatorio);
    } catch (...) {
        // The form has no owner, so it is freed on both paths; the exception then goes on to the
        // caller.
        preview->Free();
        throw;
    }
    preview->Free();
}

} // namespace TituloReceberRelatorio

TR_Titulo_Receber_Manual::TR_Titulo_Receber_Manual(DataSet &Titulo)
{
    // linha_ owns the row source, while source is just a pointer to it; linha_ must live as long
    // as the report prints.
    linha_ = std::make_unique<DataSetRowSource>(Titulo);
    source = linha_.get();
    pageSize = QPageSize(QPageSize::Letter);
    margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    title = S("Título a Receber Manual");
    QRLabel1->caption = title;

    DetailBand1 = addBand(ReportBandType::Detail, 150, QStringLiteral("DetailBand1"));
    double topo = 2;
    // Adds one label and field pair at topo, then moves topo down by 6, so the order of the calls
    // is the order on paper. The first row sits at 2, the second at 8, and after the 22 calls the
    // remarks start at 2 + 22 * 6 = 134, within the band's 150.
    const auto linha = [&](const char *rotulo, const char *campo, const char *formato = nullptr) {
        DetailBand1->addLabel(S(rotulo), 0, topo, 40, 5)->font.setBold(true);
        ReportField *f = DetailBand1->addField(S(campo), 42, topo, 150, 5);
        if (formato)
            f->displayFormat = S(formato);
        topo += 6;
        return f;
    };
    linha("Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM");
    linha("Chave", "CHAVE");
    linha("Número", "NUMERO_TITULO");
    linha("Empresa", "RAZAO_SOCIAL_EMPRESA");
    linha("Espécie", "DESCRICAO_ESPECIE_TITULO");
    linha("Cliente", "RAZAO_SOCIAL_CLIENTE");
    linha("Emitente", "RAZAO_SOCIAL_EMITENTE");
    linha("Agente", "RAZAO_SOCIAL_REPRESENTANTE");
    linha("Conta Contábil", "DESCRICAO_EMPENHO");
    linha("Banco", "NOME_BANCO");
    linha("Conta Corrente", "NOME_CONTA_CORRENTE");
    linha("Movimento", "DATA_EMISSAO", "dd/mm/yyyy");
    linha("Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", "dd/mm/yyyy");
    linha("Vencimento", "DATA_VENCIMENTO", "dd/mm/yyyy");
    linha("Moeda", "DESCRICAO_INDICE");
    linha("Valor", "VALOR", ",0.00");
    linha("Multa", "MULTA", ",0.00");
    linha("Mora Diária", "MORA_DIARIA", ",0.0000");
    ReportField *desconto = linha("Desconto", "DESCONTO", ",0.00");
    // linha has already advanced topo, so topo - 6 is the discount's own row. The field is
    // narrowed from 150 to 30, ending at 72, to make room for the label at 74 and the limit date
    // at 100.
    desconto->setGeometry(42, topo - 6, 30, 5);
    DetailBand1->addLabel(S("%        Até"), 74, topo - 6, 25, 5);
    DetailBand1->addField(S("DATA_DESCONTO"), 100, topo - 6, 30, 5)->displayFormat = S("dd/mm/yyyy");
    linha("Abatimento", "ABATIMENTO", ",0.00");
    linha("Valor Atualizado", "VALOR_ATUALIZADO", ",0.00");
    linha("Criação", "CRIACAO");
    DetailBand1->addLabel(S("Observação"), 0, topo, 40, 5)->font.setBold(true);
    ReportField *observacao = DetailBand1->addField(S("OBSERVACAO"), 42, topo, 150, 5);
    // The remarks can be of any length, so they wrap and stretch; being the last field of the
    // band, they have no row below to run into.
    observacao->wordWrap = true;
    observacao->autoStretch = true;

    L_Usuario = QRBand4->addLabel(QString(), 150, 1, 50, 4);
    // The logo and the user name are filled in when the report is run, not when it is built, so
    // L_Usuario stays empty until then.
    beforePrint = [this](Report &) {
        CarregaLogotipo();
        L_Usuario->caption = S("Usuário: ") + RetornaUsuario().trimmed();
    };
}
