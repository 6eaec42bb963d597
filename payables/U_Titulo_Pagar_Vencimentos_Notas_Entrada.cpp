/*
 * Lists the payables of one purchase invoice in a read-only grid. The constructor prepares the
 * query and the columns but loads nothing; FormShow opens the query, and its BeforeOpen handler
 * takes the invoice number from the public member. The number therefore has to be set between
 * creating and showing the form.
 */
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "payables/TituloPagarVinculosSQL.h"

TF_Titulo_Pagar_Vencimentos_Notas_Entrada *F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget *Owner)
    : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Vencimentos_Notas_Entrada"));
    SetCaption(QStringLiteral("Vencimentos da Nota de Entrada"));
    Q_VencimentosNotaEntrada = new Query(QStringLiteral("Data_Base"), this);
    Q_VencimentosNotaEntrada->setObjectName(QStringLiteral("Q_VencimentosNotaEntrada"));
    Q_VencimentosNotaEntrada->SQL.SetText(QString::fromUtf8(TituloPagarVinculosSQL::VencimentosNota));
    // The parameter is filled at each opening and not here, because the caller sets the number
    // after construction. Left unset, the query runs with 0.
    Q_VencimentosNotaEntrada->BeforeOpen += [this](DataSet &) {
        Q_VencimentosNotaEntrada->ParamByName(QStringLiteral("pb_Sequencial_Nota_Entrada")).SetAsInteger(pb_Sequencial_Nota_Entrada);
    };
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_VencimentosNotaEntrada);
    DBGrid1->SetReadOnly(true);
    const struct {
        const char *campo, *titulo;
        int largura;
        const char *formato;
    } colunas[] = {{"ORIGEM", "Origem", 120, ""},
                   {"SEQUENCIAL_TITULO_PAGAR", "Chave", 70, ""},
                   {"CODIGO_ESPECIE", "Espécie", 55, ""},
                   {"NUMERO_TITULO", "Número Título", 110, ""},
                   {"DATA_EMISSAO", "Emissão", 80, "dd/mm/yyyy"},
                   {"DATA_VENCIMENTO", "Vencimento", 80, "dd/mm/yyyy"},
                   {"VALOR", "Valor", 100, ",0.00"},
                   {"VALOR_ABERTO", "Aberto", 100, ",0.00"},
                   {"VALOR_LIQUIDADO", "Liquidado", 100, ",0.00"}};
    // Table order is column order on screen. Titles have accents and are read as UTF-8; field
    // names and formats are ASCII.
    for (const auto &c : colunas)
        DBGrid1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura, QString::fromLatin1(c.formato));
    Client()->AddRow(DBGrid1);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // A query left open would keep the rows of an earlier showing; closing it makes Open read the
    // current number.
    Q_VencimentosNotaEntrada->Close();
    Q_VencimentosNotaEntrada->Open();
}
