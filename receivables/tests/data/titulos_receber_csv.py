"""Lays out titulos_receber.csv: the receivables list's export of demo title
6451 (db/645_titulo_receber_demo.sql) with its value set to 1234.5 by the
test. Header and line as the export's layout gives them, Windows-1252, CR LF."""
import os

header = ("Empresa ," "Chave ," "Espécie ," "Titulo ," "Descrição ," "Cliente ," "Empenho ," "Emissão ,"
          "Vencimento ," "Vencimento Original ," "Valor ," "Data Baixa ," "Valor Baixa ," "Tipo Baixa, "
          "Espécie Cobrança ")
values = [
    "1",                         # codigo_empresa
    "6451",                      # CHAVE
    "DM",                        # codigo_especie of species 1
    "RC-6451",                   # numero_titulo
    "Comercial Horizonte Ltda",  # the customer's name (first 40 characters)
    "6451",                      # codigo_cliente
    "3.5.01",                    # codigo_empenho
    "10/12/2026",                # data_emissao
    "15/01/2027",                # data_vencimento
    "15/01/2027",                # data_vencimento_original
    "1234.50",                   # valor, point as decimal separator
    "",                          # data_baixa (open title)
    "0.00",                      # valor_recebido
]
line = ",".join(values) + "," + "" + ", " + ""  # codigo_tipo_baixa, then the collection species (none)
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "titulos_receber.csv"), "wb") as f:
    f.write((header + "\r\n" + line + "\r\n").encode("cp1252"))
