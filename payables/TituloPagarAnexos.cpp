/*
 * Supplies the SQL behind the attachment lists, stores a file's bytes in an attachment row and
 * opens stored content through the desktop. A title's attachment is written in two steps: the row
 * goes in through the table description, then its bytes follow in an UPDATE by id, so the row has
 * to exist first. Opening goes the other way, from the row's name and bytes to a file on disk and
 * from there to the desktop.
 */
#include "payables/TituloPagarAnexos.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <QFile>

namespace TituloPagarAnexosSQL {

const char *const Lista = R"(SELECT ID_TITULO_PAGAR_ANEXOS,
       SEQUENCIAL_TITULO_PAGAR,
       DESCRICAO,
       NOME_ARQUIVO
  FROM KAVRO_FIN.TITULO_PAGAR_ANEXOS
 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)";

// The description is built on the first call, and the returned reference stays valid for the rest
// of the program. ARQUIVO is left out of it on purpose: renaming an attachment must not touch its
// bytes.
const TabelaGravada &Tabela()
{
    static const TabelaGravada t{"KAVRO_FIN.TITULO_PAGAR_ANEXOS",
                                 {"ID_TITULO_PAGAR_ANEXOS"},
                                 {{"SEQUENCIAL_TITULO_PAGAR"}, {"DESCRICAO"}, {"NOME_ARQUIVO"}}};
    return t;
}

// Four sources: the invoice's own attachments; those of the payables that
// name the invoice, when the invoice has no due-date rows and the payable
// pays no livestock settlement; those of the payables of the invoice's
// due-date rows; those of the payables paying a livestock settlement that
// includes the invoice.
const char *const NotaEntradaAnexos = R"(SELECT 'N' TIPO,
       'Nota Entrada' ORIGEM,
       A.DESCRICAO,
       A.NOME_ARQUIVO,
       A.ID_NOTA_ENTRADA_ANEXOS,
       A.SEQUENCIAL_NOTA_ENTRADA,
       A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO
  FROM KAVRO_MAT.NOTA_ENTRADA_ANEXOS A
 WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
UNION
SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, NULL, NULL, A.ID_TITULO_PAGAR_ANEXOS
  FROM KAVRO_FIN.TITULO_PAGAR_ANEXOS A
  JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR
 WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)
   AND NOT EXISTS (SELECT 1 FROM KAVRO_PEC.ACERTO_FORMA_PAGAMENTO F
                    WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION
SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, NULL, NULL, A.ID_TITULO_PAGAR_ANEXOS
  FROM KAVRO_FIN.TITULO_PAGAR_ANEXOS A
  JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR
  JOIN KAVRO_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
 WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
UNION
SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, NULL, NULL, A.ID_TITULO_PAGAR_ANEXOS
  FROM KAVRO_FIN.TITULO_PAGAR_ANEXOS A
  JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR
  JOIN KAVRO_PEC.ACERTO_FORMA_PAGAMENTO F ON F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
  JOIN KAVRO_PEC.ACERTO AC ON AC.ID_ACERTO = F.ID_ACERTO
  JOIN KAVRO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO
 WHERE AN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
 ORDER BY 1, 2, 4)";

} // namespace TituloPagarAnexosSQL

// Since this is an UPDATE, an id without a row stores nothing. The whole file is held in memory
// while it is sent.
void GravaConteudoAnexo(const Variant &Id, const QString &Arquivo)
{
    // Reading comes before the statement, so an unreadable file leaves the row as it was. Opening
    // without the Text flag keeps line endings untranslated.
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(Arquivo, f.errorString()));
    const QByteArray conteudo = f.readAll();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("UPDATE KAVRO_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :ARQUIVO"
                                 " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS"));
    q.ParamByName(QStringLiteral("ARQUIVO")).SetAsBlob(conteudo);
    q.ParamByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).SetValue(Id);
    q.ExecSQL();
}

// An empty result has two causes that the caller cannot tell apart: the row no longer exists, or
// the desktop was not given the file.
QString AbreAnexo(DonoAnexo Dono, const Variant &Id)
{
    Query q(QStringLiteral("Data_Base"));
    // The two tables number their attachments separately, so the same id can mean a different file
    // in each and Dono has to match the list it came from. Both statements return the name first
    // and the content second, which the reads by position below depend on.
    q.SQL.SetText(Dono == DonoAnexo::Titulo
                      ? QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM KAVRO_FIN.TITULO_PAGAR_ANEXOS"
                                       " WHERE ID_TITULO_PAGAR_ANEXOS = :ID")
                      : QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM KAVRO_MAT.NOTA_ENTRADA_ANEXOS"
                                       " WHERE ID_NOTA_ENTRADA_ANEXOS = :ID"));
    q.ParamByName(QStringLiteral("ID")).SetValue(Id);
    q.Open();
    if (q.IsEmpty())
        return QString();
    // AbreArquivo works on a path, so the content has to be on disk before it can decide.
    const QString caminho = GravaArquivoPrivado(q.Fields(0).AsString(), q.Fields(1).AsBytes());
    return AbreArquivo(caminho) ? caminho : QString();
}
